/*
 * Holds the wording of --chain's failures: two tables of fixed phrases, one for each language, and
 * functions that append to a ReportText the messages that carry numbers. The first two functions
 * take the language as a flag, while the last speaks Russian only. Each appends its pieces in
 * reading order and adds no line end.
 */
#include "program/chain_words.h"

#include <algorithm>
#include <iterator>

#include "report/chain_writers.h"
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

// Filled by position, so the entries must follow the order of ChainWords, and the first seven that
// of UsageProblem: entry 3 answers kNoMethodName. Two swapped strings would still compile and give
// the wrong message.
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

// Whether a Russian noun after "из N" or "для N" takes the genitive singular (21 матрицы) rather
// than the plural (25 матриц).
bool GenitiveSingular(std::int64_t n) { return n % 10 == 1 && n % 100 != 11; }

}  // namespace

// Gives the size first, then what it was for. The Russian noun follows the count: 21 takes
// "матрицы", as 21 % 10 is 1, but 11 and 111 take "матриц", as their last two digits are 11.
void AddMemoryFailure(bool russian, std::uint64_t bytes, MemoryPurpose purpose, std::int64_t count,
                      ReportText& text) {
  text.Add(russian ? "не хватает памяти: " : "out of memory: ");
  WriteSize(bytes, text, russian);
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
    // The count is not used for this purpose.
    case MemoryPurpose::kAnswerText:
      text.Add(russian ? " для текста ответа" : " for the answer's text");
      break;
  }
}

void AddTablesLimitFailure(bool russian, std::int64_t limit, std::int64_t matrices, ReportText& text) {
  text.Add(russian ? "--tables выводит таблицы не больше чем для " : "--tables shows at most ");
  text.Add(Decimal(limit));
  // The noun is fixed and suits a limit such as 100; one such as 101 would need "матрицы". The
  // chain's own count comes last, after "их", so it needs no noun form.
  text.Add(russian ? " матриц, а в этой цепочке их " : " matrices; this chain has ");
  text.Add(Decimal(matrices));
}

void AddRussianOrderFailure(ErrorCode code, std::span<const std::int32_t> dims, Method method, ReportText& text) {
  switch (code) {
    case ErrorCode::kTooFewDimensions:
      text.Add(kRussianChainWords.too_few_dimensions);
      return;
    case ErrorCode::kPastLimit: {
      // Any method but kDp is given Hu and Shing's limit and name.
      const bool dp = method == Method::kDp;
      text.Add("число матриц (");
      // A chain of n matrices has n + 1 dimensions, so 5 dimensions are reported as 4 matrices.
      // The cast comes before the subtraction to keep it signed.
      text.Add(Decimal(static_cast<std::int64_t>(dims.size()) - 1));
      text.Add(") больше ");
      text.Add(Decimal(dp ? kDpMatrixMost : kHuShingMatrixMost));
      text.Add(dp ? ", предела динамического программирования" : ", предела метода Ху и Шинга");
      return;
    }
    case ErrorCode::kNegativeDimension: {
      // Reports the first negative dimension, counted from 1: for 3, -2, 5 the offset is 1, so the
      // text names the 2nd size, equal to -2.
      const auto negative = std::find_if(dims.begin(), dims.end(), [](std::int32_t d) { return d < 0; });
      // Without a negative dimension there is nothing to name, and end() must not be dereferenced
      // below.
      if (negative == dims.end()) return;
      text.Add(Decimal(static_cast<std::int64_t>(negative - dims.begin()) + 1));
      text.Add("-й размер равен ");
      text.Add(Decimal(std::int64_t{*negative}));
      text.Add(", а размер не может быть отрицательным");
      return;
    }
    default:
      return;
  }
}

}  // namespace matchain
