#include "program/chain_words.h"

#include <algorithm>
#include <iterator>

#include "chain/chain_dp.h"
#include "chain/hu_shing.h"
#include "textio/decimal.h"

namespace matchain {

// The Russian words keep to ASCII and the Russian alphabet, as the help does.
const ChainWords kEnglishChainWords = {
    {"", "an unknown option", "--json and --tables cannot be used together", "needs a method: dp or hu-shing",
     "an unknown method; the methods are dp and hu-shing", "--algorithm may be given only once",
     "a second file; --chain reads only one"},
    " (see matchain --help)",
    "(standard input)",
    "standard output",
    "standard input cannot be read",
    "standard output cannot be written",
    "invalid number '",
    "...': longer than 32 bytes",
    "a chain needs at least two dimensions",
    "internal fault: the order found is not a bracketing",
    "Hu and Shing's method gives no tables: --tables needs --algorithm=dp",
};

const ChainWords kRussianChainWords = {
    {"", "неизвестный параметр", "--json и --tables нельзя указать вместе", "нужно имя метода: dp или hu-shing",
     "неизвестный метод; методы: dp и hu-shing", "--algorithm можно указать только один раз",
     "второй файл; --chain читает только один"},
    " (см. matchain --help)",
    "(стандартный ввод)",
    "стандартный вывод",
    "стандартный ввод нельзя прочитать",
    "в стандартный вывод нельзя писать",
    "неверное число '",
    "...': длиннее 32 байт",
    "для цепочки нужно хотя бы два размера",
    "внутренняя ошибка: найденный порядок не является расстановкой скобок",
    "метод Ху и Шинга не строит таблиц: для --tables нужен --algorithm=dp",
};

namespace {

// A size as a person reads it, to a tenth of the largest unit that it reaches: "1.1 GB", "1,1 ГБ".
void AddSize(bool russian, std::uint64_t bytes, ReportText& text) {
  if (bytes < 1000) {
    text.Add(Decimal(static_cast<std::int64_t>(bytes)));
    text.Add(russian ? " байт" : " bytes");
    return;
  }
  constexpr std::string_view kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  constexpr std::string_view kRussianUnits[] = {"кБ", "МБ", "ГБ", "ТБ", "ПБ", "ЭБ"};
  std::size_t unit = 0;
  std::uint64_t tenth = 100;  // a tenth of the unit
  while (unit + 1 < std::size(kUnits) && bytes / tenth >= 9995) {
    tenth *= 1000;
    ++unit;
  }
  const std::uint64_t tenths = bytes / tenth + (bytes % tenth >= tenth / 2 ? 1 : 0);
  text.Add(Decimal(static_cast<std::int64_t>(tenths / 10)));
  const char decimal[] = {russian ? ',' : '.', static_cast<char>('0' + tenths % 10), ' '};
  text.Add(std::string_view(decimal, sizeof decimal));
  text.Add(russian ? kRussianUnits[unit] : kUnits[unit]);
}

// Whether a Russian noun after "из N" or "для N" takes the genitive singular (21 матрицы) rather
// than the plural (25 матриц).
bool GenitiveSingular(std::int64_t n) { return n % 10 == 1 && n % 100 != 11; }

}  // namespace

void AddMemoryFailure(bool russian, std::uint64_t bytes, MemoryPurpose purpose, std::int64_t count,
                      ReportText& text) {
  text.Add(russian ? "не хватает памяти: " : "out of memory: ");
  AddSize(russian, bytes, text);
  switch (purpose) {
    case MemoryPurpose::kNumbers:
      text.Add(russian ? " для " : " for ");
      text.Add(Decimal(count));
      text.Add(russian ? (GenitiveSingular(count) ? " числа" : " чисел") : " numbers");
      break;
    case MemoryPurpose::kOrder:
      text.Add(russian ? " для порядка умножения цепочки из " : " for the order of ");
      text.Add(Decimal(count));
      text.Add(russian ? (GenitiveSingular(count) ? " матрицы" : " матриц") : " matrices");
      break;
    case MemoryPurpose::kAnswerText:
      text.Add(russian ? " для текста ответа" : " for the answer's text");
      break;
  }
}

void AddTablesLimitFailure(bool russian, std::int64_t limit, std::int64_t matrices, ReportText& text) {
  text.Add(russian ? "--tables выводит таблицы не больше чем для " : "--tables shows at most ");
  text.Add(Decimal(limit));
  text.Add(russian ? " матриц, а в этой цепочке их " : " matrices; this chain has ");
  text.Add(Decimal(matrices));
}

void AddRussianPastLimit(std::span<const std::int32_t> dims, ChainAlgorithm algorithm, ReportText& text) {
  const auto n = static_cast<std::int64_t>(dims.size() - 1);
  const auto past = [n, &text](std::int64_t limit, std::string_view method) {
    text.Add("число матриц (");
    text.Add(Decimal(n));
    text.Add(") больше ");
    text.Add(Decimal(limit));
    text.Add(", предела ");
    text.Add(method);
  };
  constexpr std::string_view kDp = "динамического программирования";
  if (algorithm == ChainAlgorithm::kDp || (algorithm == ChainAlgorithm::kChosen && n <= kDpMatrixLimit)) {
    return past(kDpMatrixLimit, kDp);
  }
  const auto first = std::find_if(dims.begin(), dims.end(), [](std::int32_t d) { return d < 1; });
  if (first == dims.end()) return past(static_cast<std::int64_t>(kHuShingMaxMatrices), "метода Ху и Шинга");
  if (algorithm == ChainAlgorithm::kChosen) {
    past(kDpMatrixLimit, kDp);
    text.Add(", а методу Ху и Шинга");
  } else {
    text.Add("методу Ху и Шинга");
  }
  text.Add(" нужны размеры от 1 (");
  text.Add(Decimal(static_cast<std::int64_t>(first - dims.begin()) + 1));
  text.Add("-й размер равен ");
  text.Add(Decimal(std::int64_t{*first}));
  text.Add(")");
}

}  // namespace matchain
