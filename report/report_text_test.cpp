#include "report/report_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/digits.h"
#include "tests/support/test_support.h"

namespace matchain {
namespace {

std::string drained;
int drains = 0;

void Collect(std::string_view piece) {
  drained.append(piece);
  ++drains;
}

class DrainedTextTest : public FakeSystemTest {
 protected:
  void SetUp() override {
    FakeSystemTest::SetUp();
    drained.clear();
    drains = 0;
  }
};

// A text of some MiB, in pieces of every size from a byte to more than the drain holds, comes out
// whole and in order, and never holds more than the drain's size.
TEST_F(DrainedTextTest, HandsOverEveryPieceOnceAndInOrder) {
  ReportText text(Spelling::kUtf8, Collect);
  ASSERT_TRUE(text.Reserve(ReportText::kDrainSize));
  const int allocations = fake::System.allocations;
  std::string expected;
  const std::string long_piece(ReportText::kDrainSize + 17, 'L');
  std::vector<std::string> numbers;  // formed once: the text is long
  for (int i = 0; i < 1000; ++i) numbers.push_back(Digits(i * 7919));
  for (int i = 0; i < 150000; ++i) {
    const std::string& number = numbers[static_cast<std::size_t>(i % 1000)];
    text.Add(number);
    expected += number;
    if (i % 7 == 0) {
      text.AddBlanks(i % 90);
      expected.append(static_cast<std::size_t>(i % 90), ' ');
    }
    if (i == 50000 || i == 50001 || i == 140000) {
      text.Add(long_piece);
      expected += long_piece;
    }
    text.EndLine();
    expected += '\n';
    ASSERT_LE(text.text().size(), ReportText::kDrainSize);
  }
  EXPECT_FALSE(text.failed());
  EXPECT_EQ(fake::System.allocations, allocations);  // nothing taken past the block reserved
  ASSERT_GT(expected.size(), 2 * ReportText::kDrainSize);
  const std::string whole = drained + std::string(text.text());
  EXPECT_EQ(whole.size(), expected.size());
  EXPECT_TRUE(whole == expected);  // not printed: megabytes
  EXPECT_LT(drains, 12);
}

// A text whose block cannot be had takes nothing and hands nothing over.
TEST_F(DrainedTextTest, ARefusedBlockLeavesTheTextEmptyAndFailed) {
  fake::System.fail_allocation = 0;
  ReportText text(Spelling::kUtf8, Collect);
  EXPECT_FALSE(text.Reserve(ReportText::kDrainSize));
  text.Add("30 35");
  text.Add(std::string(ReportText::kDrainSize, 'L'));
  EXPECT_TRUE(text.failed());
  EXPECT_EQ(text.text(), "");
  EXPECT_EQ(drains, 0);
}

}  // namespace
}  // namespace matchain
