// The decimal digits of a number, for the tests' inputs and expectations. Not std::to_string: the
// 32-bit Windows linker finds its digit table twice, in a test and in the program's library built
// as a whole.
#ifndef TESTS_SUPPORT_DIGITS_H_
#define TESTS_SUPPORT_DIGITS_H_

#include <sstream>
#include <string>

namespace matchain {

inline std::string Digits(long long value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace matchain

#endif  // TESTS_SUPPORT_DIGITS_H_
