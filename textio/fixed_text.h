// The program's fixed texts (headings, labels), each written once as the text a reader sees, in
// UTF-8, with its code page 866 bytes derived from it as the program is compiled. A character that
// code page 866 cannot spell stops the build.
#ifndef TEXTIO_FIXED_TEXT_H_
#define TEXTIO_FIXED_TEXT_H_

#include <cstddef>
#include <string_view>

namespace matchain {

// The two spellings of the program's texts: code page 866 to files and pipes, UTF-8 to a terminal
// that shows UTF-8 and to a console that takes characters.
enum class Spelling : unsigned char { kCp866, kUtf8 };

// A fixed text in its two spellings.
struct FixedText {
  std::string_view cp866;
  std::string_view utf8;

  constexpr std::string_view in(Spelling spelling) const {
    return spelling == Spelling::kUtf8 ? utf8 : cp866;
  }
};

namespace fixed_text_detail {

// Not constexpr: a call of it in a constant expression is what stops the build.
void CharacterWithoutCodePage866Form();

// The code page 866 byte of a character: ASCII as itself, the Cyrillic letters of Russian.
consteval unsigned char Cp866Of(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c >= U'А' && c <= U'п') return static_cast<unsigned char>(0x80 + (c - U'А'));
  if (c >= U'р' && c <= U'я') return static_cast<unsigned char>(0xE0 + (c - U'р'));
  if (c == U'Ё') return 0xF0;
  if (c == U'ё') return 0xF1;
  CharacterWithoutCodePage866Form();
  return 0;
}

}  // namespace fixed_text_detail

// Made from a u8"..." literal; converts to FixedText. Only well-formed UTF-8 of one or two bytes a
// character is taken (all that code page 866 can spell).
template <std::size_t kSize>
class Text {
 public:
  consteval Text(const char8_t (&utf8)[kSize]) {  // NOLINT(google-explicit-constructor)
    std::size_t in = 0;
    while (in + 1 < kSize) {  // the literal's closing NUL is not part of the text
      const unsigned lead = static_cast<unsigned char>(utf8[in]);
      char32_t c = lead;
      const unsigned next = in + 2 < kSize ? static_cast<unsigned char>(utf8[in + 1]) : 0u;
      if (lead >= 0xC2 && lead < 0xE0 && (next & 0xC0u) == 0x80) {
        c = (lead & 0x1Fu) << 6 | (next & 0x3Fu);
        ++in;
      } else if (lead >= 0x80) {
        fixed_text_detail::CharacterWithoutCodePage866Form();
      }
      ++in;
      cp866_[cp866_size_++] = static_cast<char>(fixed_text_detail::Cp866Of(c));
    }
    for (std::size_t i = 0; i + 1 < kSize; ++i) utf8_[i] = static_cast<char>(utf8[i]);
  }

  constexpr operator FixedText() const {  // NOLINT(google-explicit-constructor)
    return {std::string_view(cp866_, cp866_size_), std::string_view(utf8_, kSize - 1)};
  }

 private:
  char utf8_[kSize]{};
  char cp866_[kSize]{};
  std::size_t cp866_size_ = 0;
};

}  // namespace matchain

#endif  // TEXTIO_FIXED_TEXT_H_
