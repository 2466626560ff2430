#include "textio/program_name.h"

#include <gtest/gtest.h>

namespace matchain {
namespace {

// Lead bytes of code page 932 (Shift JIS).
bool IsShiftJisLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool NeverLead(unsigned char) { return false; }

TEST(FileNameOf, TakesWhatFollowsTheLastSeparatorCharacter) {
  struct Case {
    std::string_view path;
    char separator;
    bool (*lead)(unsigned char);
    std::string_view name;
  };
  const Case cases[] = {
      {"C:\\Tools\\matchain.exe", '\\', IsShiftJisLead, "matchain.exe"},
      // "表" is 95 5C: its second byte is no backslash.
      {"C:\\Tools\\\x95\x5C.exe", '\\', IsShiftJisLead, "\x95\x5C.exe"},
      {"C:\\\x95\x5C\\m.exe", '\\', IsShiftJisLead, "m.exe"},
      {"C:\\\x95\x5C", '\\', IsShiftJisLead, "\x95\x5C"},
      {"C:\\Tools\\\x95\x5C.exe", '\\', NeverLead, ".exe"},  // single-byte code page: a backslash
      {"matchain.exe", '\\', IsShiftJisLead, "matchain.exe"},
      {"C:\\Tools\\", '\\', IsShiftJisLead, ""},
      {"C:\\Tools\\\x95", '\\', IsShiftJisLead, "\x95"},  // a lead byte at the very end
      {"/usr/bin/matchain", '/', NeverLead, "matchain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameOf(c.path, c.separator, c.lead), c.name) << c.path;
  }
}

TEST(WholePath, StopsAtANulAndRefusesAResultThatMayHaveBeenCut) {
  const char buffer[8] = {'C', ':', '\\', 'a', '\0', 'x', 'y', 'z'};
  EXPECT_EQ(WholePath(buffer, 4, 8), "C:\\a");
  EXPECT_EQ(WholePath(buffer, 7, 8), "C:\\a");  // a NUL inside the result ends it
  EXPECT_EQ(WholePath(buffer, 8, 8), "");       // filled the buffer: perhaps cut
  EXPECT_EQ(WholePath(buffer, 0, 8), "");
}

}  // namespace
}  // namespace matchain
