// A scripted stand-in for the system, linked into the unit tests in place of a platform file:
// the dimension file and standard input serve bytes from memory in reads of chosen sizes,
// standard output and error collect what is written, and any read or write can be refused.
#ifndef TESTS_SUPPORT_PLATFORM_FAKE_H_
#define TESTS_SUPPORT_PLATFORM_FAKE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "textio/platform.h"

namespace matchain::fake {

struct FakeInput {
  bool present = true;  // false: the open is refused (file) or there is no handle (input)
  std::string bytes;
  std::vector<std::uint32_t> read_sizes;  // the most each read hands out, cycled; empty: no limit
  int fail_read = -1;                     // this read (0-based) is refused with fail_code
  std::int32_t fail_code = 0;
  // What happened:
  std::size_t offset = 0;
  int reads = 0;
};

struct FakeOutput {
  platform::FileKind kind = platform::FileKind::kStream;  // kInvalid: no usable handle
  int kind_failures = 0;  // this many first looks at the kind give kInvalid
  int fail_write = -1;  // this write (0-based) is refused with fail_code
  std::int32_t fail_code = 0;
  // What happened:
  std::string bytes;                // everything accepted as bytes
  std::vector<std::string> blocks;  // each accepted write of bytes, in order
  std::u16string characters;        // everything accepted as characters (a wide console)
  std::vector<std::u16string> character_blocks;
  int writes = 0;
};

struct FakeSystem {
  std::int32_t open_error = 2;  // the code of a refused open of the dimension file
  FakeInput file;
  FakeInput input;
  FakeOutput output;
  FakeOutput error;
  int opens = 0;
  std::string name = "matchain";       // the program's name in the system's bytes
  std::string utf8_name = "matchain";  // and in UTF-8
  bool console_closes_with_process = false;  // started from Explorer, alone on its console
  bool help_in_russian = false;
  std::string line_end = "\n";              // "\r\n": as Windows ends lines
  int fail_allocation = -1;                  // this allocation (0-based) finds no memory
  std::uint64_t milliseconds = std::uint64_t{1} << 40;  // the clock, far from 0 as a system's is,
                                                      // which moves on by the step at each look
  std::uint64_t milliseconds_step = 0;
  // What happened:
  std::string opened_path;  // the last path that OpenFile was given
  int allocations = 0;
};

// The system that the platform functions see; tests set it up and read it back.
extern FakeSystem System;

// Thrown by ExitProcess so that a test can see the end of the process.
struct ProcessExit {
  int code;
};

}  // namespace matchain::fake

#endif  // TESTS_SUPPORT_PLATFORM_FAKE_H_
