// The program's own name for the failure report: the file name that ends the full path of the
// running executable. Shared by the platform files.
#ifndef TEXTIO_PROGRAM_NAME_H_
#define TEXTIO_PROGRAM_NAME_H_

#include <cstddef>
#include <string_view>

namespace matchain {

// What follows the last `separator` character of `path`. A byte for which `is_lead_byte` holds
// starts a two-byte character, whose second byte is never taken for a separator (in code page 932
// the second byte of a character may be 0x5C, the backslash). A path without a separator is its
// own name.
inline std::string_view FileNameOf(std::string_view path, char separator,
                                   bool (*is_lead_byte)(unsigned char)) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (is_lead_byte(static_cast<unsigned char>(path[i]))) {
      ++i;  // the second byte, whatever it is
    } else if (path[i] == separator) {
      start = i + 1;
    }
  }
  // Not substr: nothing here may throw, and the program carries no exception machinery.
  return std::string_view(path.data() + start, path.size() - start);
}

// The path that a system call placed in `buffer`, reporting `returned` bytes: up to its first NUL,
// or empty when the result may have been cut (it filled all `capacity` bytes).
inline std::string_view WholePath(const char* buffer, std::size_t returned, std::size_t capacity) {
  if (returned >= capacity) return {};
  const std::size_t end = std::string_view(buffer, returned).find('\0');
  return std::string_view(buffer, end == std::string_view::npos ? returned : end);
}

}  // namespace matchain

#endif  // TEXTIO_PROGRAM_NAME_H_
