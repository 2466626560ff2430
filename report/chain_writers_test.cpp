#include "report/chain_writers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace matchain {
namespace {

// Each unit's edges: the last size written in the unit below, the first in the next, and where
// rounding to a tenth would give 1000.0 of a unit.
TEST(WriteSizeTest, TakesTheNextUnitAtItsThousand) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 bytes"},           {999, "999 bytes"},        {1000, "1.0 kB"},
      {1049, "1.0 kB"},         {1050, "1.1 kB"},          {999'449, "999.4 kB"},
      {999'499, "999.5 kB"},    {999'500, "1.0 MB"},       {1'100'000'000, "1.1 GB"},
      {UINT64_MAX, "18.4 EB"},
  };
  for (const Case& c : cases) {
    ReportText text(Spelling::kUtf8);
    WriteSize(c.bytes, text);
    EXPECT_EQ(std::string(text.text()), c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace matchain
