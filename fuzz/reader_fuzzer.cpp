// Feeds arbitrary bytes to the dimension reader as the contents of "mat.txt", served in reads of
// a size chosen by the first byte, and holds the result to a reading of the same bytes worked out
// here independently: the first ten tokens, each converted by std::from_chars, how many there
// were, and where the first that is no number stands.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/chain_tables.h"
#include "textio/console_out.h"
#include "textio/io_result.h"
#include "tests/support/platform_fake.h"
#include "textio/text_source.h"

namespace {

using matchain::fake::System;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

// Digits only: from_chars into an unsigned type takes no sign and no prefix.
std::optional<std::uint64_t> Digits(std::string_view text, int base) {
  std::uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> Convert(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  std::string_view hex;
  if (token.starts_with("$") || token.starts_with("x") || token.starts_with("X")) {
    hex = token.substr(1);
  } else if (token.starts_with("0x") || token.starts_with("0X")) {
    hex = token.substr(2);
  } else {
    const std::optional<std::uint64_t> value = Digits(token, 10);
    if (!value || *value > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*value)
                                              : static_cast<std::int64_t>(*value));
  }
  const std::optional<std::uint64_t> value = Digits(hex, 16);
  if (!value || *value > 0xFFFFFFFFu) return std::nullopt;
  const auto pattern = static_cast<std::uint32_t>(*value);
  return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

// The tokens of `data` before its first byte 26, at most `count` of them, each with its offset.
struct Token {
  std::string_view text;
  std::size_t offset;
};
std::vector<Token> Tokens(std::string_view data, std::size_t count) {
  data = data.substr(0, data.find('\x1A'));
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (tokens.size() < count) {
    while (at < data.size() && static_cast<unsigned char>(data[at]) <= ' ') ++at;
    if (at == data.size()) break;
    const std::size_t start = at;
    while (at < data.size() && static_cast<unsigned char>(data[at]) > ' ') ++at;
    tokens.push_back({data.substr(start, at - start), start});
  }
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);

  System = matchain::fake::FakeSystem{};
  System.file.bytes = std::string(data);
  System.file.read_sizes = {static_cast<std::uint32_t>(bytes[0] % 128) + 1};
  matchain::StdOut = matchain::ConsoleOut{};
  matchain::PendingIoResult = 0;

  matchain::Dimensions dims{};
  matchain::TextSource file(matchain::TextSource::Kind::kFile);
  const matchain::DimensionsRead read = matchain::ReadDimensions(file, dims);
  const bool failed = matchain::PendingIoResult != 0;
  Require(!failed || (read.site == matchain::CheckSite::kReadValue &&
                      matchain::PendingIoResult == matchain::kInvalidNumericInput),
          "a failed read stops at a number's read with 106 pending");

  // What the bytes should give: ten values, or 106 at the first token that is no number.
  const std::vector<Token> tokens = Tokens(data, 10);
  matchain::Dimensions expected{};
  const Token* bad = nullptr;
  for (std::size_t i = 0; i < tokens.size() && bad == nullptr; ++i) {
    const std::string_view token = tokens[i].text;
    const std::optional<std::int32_t> value =
        token.size() > matchain::kMaxTokenSize ? std::nullopt : Convert(token);
    if (value) {
      expected[i] = *value;
    } else {
      bad = &tokens[i];
    }
    if (token.size() <= matchain::kMaxTokenSize) {
      Require(matchain::ParseInteger(token) == value, "ParseInteger agrees with from_chars");
    }
  }
  const bool should_fail = bad != nullptr;

  // The leading bytes as one token, whatever they are, straight into the converter.
  const std::string_view head = data.substr(0, matchain::kMaxTokenSize);
  if (!head.empty()) {
    Require(matchain::ParseInteger(head) == Convert(head), "ParseInteger agrees on any bytes");
  }

  Require(failed == should_fail, "the run fails exactly when a token of the first ten is no number");
  Require(dims == expected, "the values read are the first ten tokens, then zeros");
  if (failed) {
    Require(file.rejected_bytes() == bad->text.substr(0, matchain::kMaxTokenSize),
            "the rejected token's bytes, a long run's first 32");
    // Its place: a run of more than 32 bytes is cut at its 33rd; lines end at LF.
    const matchain::TokenPlace& place = file.rejected();
    const std::string_view before = data.substr(0, bad->offset);
    const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    Require(place.offset == bad->offset, "the rejected token's offset");
    Require(place.length == std::min(bad->text.size(), matchain::kMaxTokenSize + 1),
            "the rejected token's length");
    Require(place.line == 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')),
            "the rejected token's line");
    Require(place.column == bad->offset - line_start + 1, "the rejected token's column");
  } else {
    Require(read.held == static_cast<int>(tokens.size()), "the count of numbers the file held");
  }
  return 0;
}
