#include "solver/bracket_slots.h"

#include <cstdlib>
#include <cstring>

#include "textio/io_check.h"

namespace matchain {

BracketSlots Slots{};
GrowableText Expression;

void BracketSlot::Append(char c) {
  if (size_ < kCapacity) text_[size_++] = c;
}

void BracketSlot::Prepend(char c) {
  const std::size_t kept = size_ < kCapacity ? size_ : kCapacity - 1;
  std::memmove(text_ + 1, text_, kept);
  text_[0] = c;
  size_ = static_cast<std::uint8_t>(kept + 1);
}

bool GrowableText::Append(std::string_view text) {
  if (text.size() > capacity_ - size_) {
    std::size_t capacity = capacity_;
    while (text.size() > capacity - size_) {
      if (capacity > static_cast<std::size_t>(-1) / 2) return false;
      capacity *= 2;
    }
    const bool on_heap = data_ != inline_;
    char* const grown = static_cast<char*>(on_heap ? std::realloc(data_, capacity) : std::malloc(capacity));
    if (grown == nullptr) return false;
    if (!on_heap) std::memcpy(grown, inline_, size_);
    data_ = grown;
    capacity_ = capacity;
  }
  std::memcpy(data_ + size_, text.data(), text.size());
  size_ += text.size();
  return true;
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

bool BuildExpression(const BracketSlots& slots, GrowableText& expression) {
  static_assert(kMatrixCount <= 9, "matrix names are written as one digit");
  expression.Clear();
  for (int i = 1; i <= kMatrixCount; ++i) {
    const char name[2] = {'M', static_cast<char>('0' + i)};
    if (!expression.Append(slots.at(i).text()) || !expression.Append(std::string_view(name, 2))) {
      return false;
    }
  }
  return expression.Append(slots.at(kMatrixCount + 1).text());
}

}  // namespace matchain
