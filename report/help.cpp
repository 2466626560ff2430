#include "report/help.h"

#include <cstddef>
#include <span>
#include <string_view>

#include "textio/platform.h"

namespace matchain {

namespace {

// The help text in one language, a line to an element; each line goes out with the system's own
// line end. The usage line and the closing lines are this system's: Windows takes /? too, and
// each build ships its documents in a place of its own.
struct HelpText {
  std::string_view usage;
  std::string_view slash_usage;
  std::string_view chain_usage;  // the second usage line
  std::span<const std::string_view> body;
  std::span<const std::string_view> manual_page_documents;
  std::span<const std::string_view> beside_program_documents;
  std::span<const std::string_view> beside_page_documents;
};

constexpr std::string_view kEnglishBody[] = {
    "",
    "matchain reads the ten dimensions of a chain of nine matrices from mat.txt in",
    "the current directory, prints the best cut of every prefix of the chain and a",
    "bracketed product built from those cuts, and then waits for Enter.",
    "",
    "  --help, -h  this text",
    "  --version   the version and the license",
    "  --tables    for a person: every prefix's least multiplication count, its",
    "              cheapest bracketing, the left-to-right count and the costliest",
    "              count, and the cost and split tables",
    "  --json      the same facts as one JSON object (UTF-8) for programs; on a",
    "              failure an error object",
    "--tables and --json read mat.txt exactly as a run does and do not wait for",
    "Enter.",
    "",
    "  --chain     a chain of any length: every number of FILE (mat.txt without",
    "              one, - for standard input) is a dimension, N numbers for N - 1",
    "              matrices; gives the least count, the cheapest bracketing, the",
    "              left-to-right and the costliest count; with --json as one JSON",
    "              object, with --tables also the cost and split tables (up to",
    "              100 matrices). No count overflows, so the order is truly the",
    "              cheapest. Waits for nothing; -- ends the options.",
    "  --algorithm=dp | --algorithm=hu-shing",
    "              with --chain, the method: dp, the dynamic programming (up to",
    "              2000 matrices; the tables, the costliest count, the largest cut",
    "              on ties), or hu-shing, Hu and Shing's O(n log n) method (any",
    "              length; the least count and a bracketing that has it). Without",
    "              it: dp up to 2000 matrices, hu-shing for longer chains. Every",
    "              dimension is 0 or more.",
    "",
    "Exit status: 0 after a complete run and after the answer to an option; 1 after",
    "a failure, which is reported on standard error; 2 after a usage error of",
    "--chain.",
    "",
};
constexpr std::string_view kEnglishManualPage[] = {
    "The manual: man matchain. The README: /usr/share/doc/matchain/README.md.gz",
    "from the .deb, share/doc/matchain/README.md in the tarball.",
};
constexpr std::string_view kEnglishBesideProgram[] = {
    "The manual: README.txt, beside matchain.exe.",
};
constexpr std::string_view kEnglishBesidePage[] = {
    "The manual: README.md, beside the page (index.html).",
};
constexpr HelpText kEnglish = {
    "Usage: matchain [--help | -h | --version | --tables | --json]",
    "Usage: matchain [--help | -h | /? | --version | --tables | --json]",
    "       matchain --chain [--json | --tables] [--algorithm=NAME] [FILE]",
    kEnglishBody, kEnglishManualPage, kEnglishBesideProgram, kEnglishBesidePage,
};

// The same in Russian, in the terms of doc/glossary.md. Only ASCII and the Russian alphabet: a
// redirected Windows output takes it in a code page, which may hold nothing more (866 has no
// typographic quotes or dashes).
constexpr std::string_view kRussianBody[] = {
    "",
    "matchain читает из файла mat.txt в текущем каталоге десять размеров цепочки",
    "из девяти матриц, выводит лучший разрез (точку разбиения) каждого начала",
    "цепочки и расстановку скобок, собранную из этих разрезов, и ждёт нажатия",
    "Enter.",
    "",
    "  --help, -h  эта справка",
    "  --version   версия и лицензия",
    "  --tables    для людей: наименьшее число умножений для каждого начала",
    "              цепочки и самый дешёвый порядок для него, числа умножений для",
    "              порядка слева направо и для самого дорогого, таблицы",
    "              стоимостей и разрезов",
    "  --json      то же для программ: один объект JSON (UTF-8); при ошибке",
    "              выводится объект ошибки",
    "--tables и --json читают mat.txt в точности так же, как запуск, и не ждут",
    "нажатия Enter.",
    "",
    "  --chain     цепочка любой длины: каждое число файла задаёт размер, и N",
    "              чисел дают N - 1 матриц (без файла читается mat.txt, а - на",
    "              месте файла означает стандартный ввод); выводит наименьшее",
    "              число умножений, самый дешёвый порядок, числа умножений для",
    "              порядка слева направо и для самого дорогого; с --json один",
    "              объект JSON, с --tables также таблицы стоимостей и разрезов",
    "              (до 100 матриц). Ничего не ждёт; -- завершает параметры.",
    "              Числа умножений не переполняются, поэтому порядок",
    "              действительно самый дешёвый.",
    "  --algorithm=dp | --algorithm=hu-shing",
    "              с --chain метод: dp, динамическое программирование (до 2000",
    "              матриц; таблицы, наибольшее число умножений, наибольший из",
    "              равных разрезов), или hu-shing, метод Ху и Шинга за O(n log n)",
    "              (любая длина; наименьшее число умножений и один из самых",
    "              дешёвых порядков). Без него: dp для цепочек до 2000 матриц,",
    "              hu-shing для более длинных. Каждый размер от 0 и больше.",
    "",
    "Код завершения: 0 после полного запуска и после ответа на параметр; 1 после",
    "ошибки, отчёт о которой выводится в стандартный поток ошибок; 2 после ошибки",
    "в командной строке --chain.",
    "",
};
constexpr std::string_view kRussianManualPage[] = {
    "Руководство: man matchain. README: /usr/share/doc/matchain/README.ru.md.gz",
    "из пакета .deb, share/doc/matchain/README.ru.md в архиве tar.",
};
constexpr std::string_view kRussianBesideProgram[] = {
    "Руководство: README.ru.txt рядом с matchain.exe.",
};
constexpr std::string_view kRussianBesidePage[] = {
    "Руководство: README.ru.md рядом со страницей (index.html).",
};
constexpr HelpText kRussian = {
    "Использование: matchain [--help | -h | --version | --tables | --json]",
    "Использование: matchain [--help | -h | /? | --version | --tables | --json]",
    "               matchain --chain [--json | --tables] [--algorithm=метод] [файл]",
    kRussianBody, kRussianManualPage, kRussianBesideProgram, kRussianBesidePage,
};

// The version, then the copyright and the license as GNU programs give them.
constexpr std::string_view kVersion[] = {
    "matchain " MATCHAIN_VERSION_TEXT,
    "Copyright (C) 2026 The matchain authors",
    "License MIT: <https://opensource.org/licenses/MIT>.",
    "This is free software: you are free to change and redistribute it.",
    "There is NO WARRANTY, to the extent permitted by law.",
};

// Russian lines go out as standard output takes them: in its code page on a redirected Windows
// output, as they are elsewhere.
void WriteLines(std::span<const std::string_view> lines, bool russian, ConsoleOut& out) {
  const std::string_view line_end = platform::LineEnd();
  char converted[512];
  for (const std::string_view line : lines) {
    out.Write(russian ? platform::RussianForOutput(line, converted, sizeof converted) : line);
    out.Write(line_end);
  }
}

std::span<const std::string_view> DocumentsOf(const HelpText& text) {
  switch (platform::WhereDocumentsAre()) {
    case platform::Documents::kManualPage: return text.manual_page_documents;
    case platform::Documents::kBesideProgram: return text.beside_program_documents;
    case platform::Documents::kBesidePage: return text.beside_page_documents;
  }
  return text.manual_page_documents;
}

}  // namespace

void WriteHelp(ConsoleOut& out) {
  const bool russian = platform::HelpInRussian();
  const HelpText& text = russian ? kRussian : kEnglish;
  const std::string_view usage[] = {platform::SlashOptions() ? text.slash_usage : text.usage,
                                     text.chain_usage};
  WriteLines(usage, russian, out);
  WriteLines(text.body, russian, out);
  WriteLines(DocumentsOf(text), russian, out);
}

void WriteVersion(ConsoleOut& out) { WriteLines(kVersion, false, out); }

}  // namespace matchain
