// Shared by the unit tests: a fresh fake system and fresh process-wide state for each test.
#ifndef TESTS_SUPPORT_TEST_SUPPORT_H_
#define TESTS_SUPPORT_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include "textio/console_out.h"
#include "textio/io_result.h"
#include "tests/support/platform_fake.h"

namespace matchain {

class FakeSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::System = fake::FakeSystem{};
    StdOut = ConsoleOut{};
    PendingIoResult = 0;
  }
};

// For tests of code that may end the process, which the fake system ends by throwing
// fake::ProcessExit. A build without exceptions (WebAssembly) skips them.
class ExitTest : public FakeSystemTest {
 protected:
  void SetUp() override {
    FakeSystemTest::SetUp();
#if !defined(__cpp_exceptions)
    GTEST_SKIP() << "the fake system ends a process by an exception, which this build lacks";
#endif
  }

  // The exit code with which `body` ends the process, or -1 when it returns.
  template <typename Body>
  static int ExitCodeOf(Body&& body) {
#if defined(__cpp_exceptions)
    try {
      body();
    } catch (const fake::ProcessExit& exit) {
      return exit.code;
    }
#else
    static_cast<void>(body);  // not reached: SetUp has skipped the test
#endif
    return -1;
  }
};

}  // namespace matchain

#endif  // TESTS_SUPPORT_TEST_SUPPORT_H_
