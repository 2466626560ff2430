/*
 * Turns a ChainShown into lines for a person or into one JSON object, and a byte count into a
 * short size. The writers only append to the caller's ReportText, so the order of the calls is the
 * order of the text. Tables are laid out by WriteDimensions, WriteCosts and WriteCuts for a person
 * and by the json helpers for JSON. A null worst or tables pointer is left out of the lines, while
 * the JSON keeps the keys and gives them null.
 */
#include "report/chain_writers.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "report/json_text.h"

namespace matchain {

using internal::Decimal;
using internal::DecimalOf;

namespace {

// The labels, with their English meaning.
constexpr Text kMatricesLabel = u8"Число матриц: ";                       // Matrices:
constexpr Text kLeastLabel = u8"Наименьшее число умножений: ";            // Least count:
constexpr Text kLeftToRightLabel = u8"Число умножений слева направо: ";   // Left to right:
constexpr Text kWorstLabel = u8"Наибольшее число умножений: ";           // Costliest count:
// No space at the end, as the bracketing starts on a line of its own.
constexpr Text kCheapestLabel = u8"Лучший порядок:";                      // Best order:

void WriteFigure(const FixedText& label, const Decimal& value, ReportText& text) {
  text.Add(label);
  text.Add(value);
  text.EndLine();
}

// The bracketing in lines of at most kTablesWidth bytes, never broken inside a name.
void WriteBracketing(std::string_view bracketing, ReportText& text) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  while (bracketing.size() > static_cast<std::size_t>(kTablesWidth)) {
    // More than a full line is left here, so bracketing[end] exists. A digit there means that the
    // cut would fall inside a name: end then moves back to the character before the digits, which
    // opens the next line. What remains is never empty, so neither is the last line.
    std::size_t end = static_cast<std::size_t>(kTablesWidth);
    while (is_digit(bracketing[end])) --end;  // a name is far shorter than a line
    text.Add(std::string_view(bracketing.data(), end));
    text.EndLine();
    bracketing.remove_prefix(end);
  }
  text.Add(bracketing);
  text.EndLine();
}

}  // namespace

void WriteChainText(const ChainShown& shown, ReportText& text) {
  WriteFigure(kMatricesLabel, Decimal(static_cast<std::int64_t>(shown.dims.size()) - 1), text);
  WriteFigure(kLeastLabel, DecimalOf(shown.count), text);
  WriteFigure(kLeftToRightLabel, DecimalOf(shown.leftToRight), text);
  if (shown.worst != nullptr) WriteFigure(kWorstLabel, DecimalOf(*shown.worst), text);
  text.Add(kCheapestLabel);
  text.EndLine();
  WriteBracketing(shown.cheapest, text);
  if (shown.tables == nullptr) return;
  text.EndLine();
  WriteDimensions(shown.dims, text);
  text.EndLine();
  WriteCosts(*shown.tables, text);
  if (shown.tables->matrices < 2) return;  // no sub-chain to cut
  text.EndLine();
  WriteCuts(*shown.tables, text);
}

// Each value is closed by EndElement, whose flag is true only for split, the last key. WriteTable
// takes the same flag and needs no EndElement after it.
void WriteChainJson(const ChainShown& shown, ReportText& text) {
  using json::EndElement;
  using json::WriteTopKey;
  text.Add("{");
  text.EndLine();
  WriteTopKey("dims", text);
  json::WriteNumbers(shown.dims, text);
  EndElement(false, text);
  WriteTopKey("matrices", text);
  text.Add(Decimal(static_cast<std::int64_t>(shown.dims.size()) - 1));
  EndElement(false, text);
  WriteTopKey("count", text);
  json::WriteCount(shown.count, text);
  EndElement(false, text);
  WriteTopKey("cheapest", text);
  json::WriteString(shown.cheapest, text);
  EndElement(false, text);
  WriteTopKey("leftToRight", text);
  json::WriteCount(shown.leftToRight, text);
  EndElement(false, text);
  WriteTopKey("worst", text);
  if (shown.worst != nullptr) {
    json::WriteCount(*shown.worst, text);
  } else {
    text.Add("null");
  }
  EndElement(false, text);
  WriteTopKey("algorithm", text);
  json::WriteString(shown.algorithm, text);
  EndElement(false, text);
  if (const TablesShown* const tables = shown.tables) {
    json::WriteTable("cost", tables->matrices, false, [&](int first, int last) {
      if (last < first) return text.Add("null");
      json::WriteCount(tables->cost(first, last), text);
    }, text);
    // A single matrix has no cut, so the diagonal is null here, though cost has a figure there:
    // for two matrices only cell (1, 2) holds a cut.
    json::WriteTable("split", tables->matrices, true, [&](int first, int last) {
      if (last <= first) return text.Add("null");
      text.Add(Decimal(tables->cut(first, last)));
    }, text);
  } else {
    WriteTopKey("cost", text);
    text.Add("null");
    EndElement(false, text);
    WriteTopKey("split", text);
    text.Add("null");
    EndElement(true, text);
  }
  text.Add("}");
  text.EndLine();
}

void WriteSize(std::uint64_t bytes, ReportText& text) {
  if (bytes < 1000) {
    text.Add(Decimal(static_cast<std::int64_t>(bytes)));
    text.Add(" bytes");
    return;
  }
  constexpr std::string_view kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  std::size_t unit = 0;
  std::uint64_t tenth = 100;  // a tenth of the unit
  // The limit is 999.5 of a unit, counted in tenths: 999,499 / 100 is 9994 and stays in kB, while
  // 999,500 / 100 is 9995 and goes on to MB.
  while (unit + 1 < std::size(kUnits) && bytes / tenth >= 9995) {
    tenth *= 1000;
    ++unit;
  }
  // Rounds half up from the remainder; adding half a tenth to bytes first could overflow near
  // UINT64_MAX. 1049 gives 10 tenths, and 1050, with a remainder of 50, gives 11, shown as 1.1 kB.
  const std::uint64_t tenths = bytes / tenth + (bytes % tenth >= tenth / 2 ? 1 : 0);
  text.Add(Decimal(static_cast<std::int64_t>(tenths / 10)));
  const char decimal[] = {'.', static_cast<char>('0' + tenths % 10), ' '};
  text.Add(std::string_view(decimal, sizeof decimal));
  text.Add(kUnits[unit]);
}

}  // namespace matchain
