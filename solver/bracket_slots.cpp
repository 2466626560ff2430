#include "solver/bracket_slots.h"

#include <cstring>

#include "textio/io_check.h"

namespace matchain {

BracketSlots Slots{};
std::string Expression;

void BracketSlot::Append(char c) {
  if (size_ < kCapacity) text_[size_++] = c;
}

void BracketSlot::Prepend(char c) {
  const std::size_t kept = size_ < kCapacity ? size_ : kCapacity - 1;
  std::memmove(text_ + 1, text_, kept);
  text_[0] = c;
  size_ = static_cast<std::uint8_t>(kept + 1);
}

namespace {

void BracketFactor(std::int32_t from, std::int32_t to, BracketSlots& slots) {
  if (from == 0 || to == 0 || from == to) return;
  slots.at(from).Append('(');
  slots.at(to + 1).Prepend(')');
}

}  // namespace

void AddPrefixCut(const SplitRecord& cut, BracketSlots& slots) {
  BracketFactor(cut.leftFrom, cut.leftTo, slots);
  BracketFactor(cut.rightFrom, cut.rightTo, slots);
}

void ListPrefixCuts(const SplitTable& split, BracketSlots& slots, ConsoleOut& out) {
  for (int last = 1; last <= kMatrixCount; ++last) {
    const SplitRecord& cut = split.at(1, last);
    AddPrefixCut(cut, slots);
    out.WriteInt(cut.leftFrom);
    out.Write(" ");
    out.WriteInt(cut.leftTo);
    out.Write(" ");
    out.WriteInt(cut.rightFrom);
    out.Write(" ");
    out.WriteInt(cut.rightTo);
    out.WriteLineEnd();
    out.EndStatement();
    IoCheck(CheckSite::kPrefixCutLine);
  }
}

void BuildExpression(const BracketSlots& slots, std::string& expression) {
  static_assert(kMatrixCount <= 9, "matrix names are written as one digit");
  expression.clear();
  for (int i = 1; i <= kMatrixCount; ++i) {
    expression += slots.at(i).text();
    expression += 'M';
    expression += static_cast<char>('0' + i);
  }
  expression += slots.at(kMatrixCount + 1).text();
}

}  // namespace matchain
