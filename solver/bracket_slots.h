// The bracketed product: the best cut of every prefix M1 ... MJ laid over one another. Slot i
// holds the brackets that stand before Mi, slot 10 those after M9.
#ifndef SOLVER_BRACKET_SLOTS_H_
#define SOLVER_BRACKET_SLOTS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "solver/chain_tables.h"
#include "textio/console_out.h"
#include "textio/growable_text.h"

namespace matchain {

// At most 50 bytes; an update that would make it longer keeps the first 50.
class BracketSlot {
 public:
  static constexpr std::size_t kCapacity = 50;

  void Append(char c);
  void Prepend(char c);
  std::string_view text() const { return std::string_view(text_, size_); }
  // All kCapacity bytes of storage, of which text() is the start.
  const char* storage() const { return text_; }

 private:
  char text_[kCapacity]{};
  std::uint8_t size_ = 0;
};

struct BracketSlots {
  BracketSlot& at(int index) { return slots[index - 1]; }  // 1 ... 10
  const BracketSlot& at(int index) const { return slots[index - 1]; }

  BracketSlot slots[kMatrixCount + 1];
};

// Brackets each factor of `cut` that has two or more matrices: "(" after what its first slot
// holds, ")" in front of what the slot after its last matrix holds.
void AddPrefixCut(const SplitRecord& cut, BracketSlots& slots);

// For J = 1 ... 9: adds the cut of M1 ... MJ to `slots`, then writes it as one line of four
// numbers to `out`, checked.
void ListPrefixCuts(const SplitTable& split, BracketSlots& slots, ConsoleOut& out);

// Sets `expression` to Slots[1] M1 Slots[2] M2 ... Slots[9] M9 Slots[10]. Returns false when
// memory for it cannot be had.
[[nodiscard]] bool BuildExpression(const BracketSlots& slots, GrowableText& expression);

// The process's slots and result.
extern BracketSlots Slots;
extern GrowableText Expression;

}  // namespace matchain

#endif  // SOLVER_BRACKET_SLOTS_H_
