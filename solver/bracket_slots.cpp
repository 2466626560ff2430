#include "solver/bracket_slots.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "textio/io_check.h"

namespace matchain {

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

bool GrowableText::Append(std::string_view text) {
  if (text.size() > capacity_ - size_) {
    std::size_t capacity = capacity_;
    while (text.size() > capacity - size_) {
      if (capacity > static_cast<std::size_t>(-1) / 2) return false;
      capacity *= 2;
    }
    const bool on_heap = data_ != inline_;
    void* const block = on_heap ? std::realloc(data_, capacity) : std::malloc(capacity);
    char* const grown = static_cast<char*>(block);
    if (grown == nullptr) return false;
    if (!on_heap) std::memcpy(grown, inline_, size_);
    data_ = grown;
    capacity_ = capacity;
  }
  std::copy(text.begin(), text.end(), data_ + size_);  // an empty text may have no data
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

namespace {

// The matrix names, in order; the expression is nothing but these and the slots.
constexpr std::string_view kNames[] = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"};
static_assert(std::size(kNames) == kMatrixCount);

constexpr std::size_t NamesSize() {
  std::size_t size = 0;
  for (const std::string_view name : kNames) size += name.size();
  return size;
}

}  // namespace

bool BuildExpression(const BracketSlots& slots, GrowableText& expression) {
  // No slot holds more than its capacity, so the whole text has a fixed bound: every slot's
  // capacity and every name. Each slot is copied whole, a constant-size copy, and only its used
  // part is kept. The bound follows the slots and the names, which must pair up.
  constexpr std::size_t kSlotCount = std::extent_v<decltype(BracketSlots::slots)>;
  static_assert(kSlotCount == std::size(kNames) + 1, "a slot before every name and one after");
  char text[kSlotCount * BracketSlot::kCapacity + NamesSize()];
  char* end = text;
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const BracketSlot& slot = slots.slots[i];
    std::memcpy(end, slot.storage(), BracketSlot::kCapacity);
    end += slot.text().size();
    if (i < std::size(kNames)) end = std::copy(kNames[i].begin(), kNames[i].end(), end);
  }
  expression.Clear();
  return expression.Append(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace matchain
