// Shared by the unit tests: a fresh fake system and fresh process-wide state for each test.
#ifndef TEXTIO_TEST_SUPPORT_H_
#define TEXTIO_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include "textio/console_out.h"
#include "textio/io_result.h"
#include "textio/platform_fake.h"

namespace matchain {

class FakeSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::System = fake::FakeSystem{};
    StdOut = ConsoleOut{};
    PendingIoResult = 0;
  }
};

}  // namespace matchain

#endif  // TEXTIO_TEST_SUPPORT_H_
