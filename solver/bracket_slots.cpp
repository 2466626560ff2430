#include "solver/bracket_slots.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "chain/bracketing.h"
#include "textio/io_check.h"

namespace matchain {

using internal::MatrixName;
using internal::NamesSize;

BracketSlots Slots{};
GrowableText Expression;

void BracketSlot::Append(char c) {
  if (size_ < kCapacity) text_[size_++] = c;
}

void BracketSlot::Prepend(char c) {
  // The whole storage moves up by one, a constant-size move; its last byte falls off the end.
  std::memmove(text_ + 1, text_, kCapacity - 1);
  text_[0] = c;
  if (size_ < kCapacity) ++size_;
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
  // No slot holds more than its capacity, so the whole text has a fixed bound: every slot's
  // capacity and every name. Each slot is copied whole, a constant-size copy, and only its used
  // part is kept; a slot stands before every name and one after the last.
  constexpr std::size_t kSlotCount = std::extent_v<decltype(BracketSlots::slots)>;
  constexpr int kNameCount = static_cast<int>(kSlotCount) - 1;
  char text[kSlotCount * BracketSlot::kCapacity + NamesSize(kNameCount)];
  char* end = text;
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const BracketSlot& slot = slots.slots[i];
    std::memcpy(end, slot.storage(), BracketSlot::kCapacity);
    end += slot.text().size();
    if (i < kNameCount) {
      const MatrixName name(static_cast<std::int64_t>(i + 1));
      end = std::copy(name.text().begin(), name.text().end(), end);
    }
  }
  expression.Clear();
  return expression.Append(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace matchain
