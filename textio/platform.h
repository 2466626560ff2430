// What the program asks of the operating system: the dimension file, the three standard files,
// block reads and writes, the program's own name, the language of its help and the end of the
// process. One implementation file per platform; the build links exactly one of them (or a
// scripted fake in the unit tests).
// Every failure comes back as the program's result code, already converted from the system's.
#ifndef TEXTIO_PLATFORM_H_
#define TEXTIO_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace matchain::platform {

// An open file as the system names it; kNoHandle when there is none.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// Opens "mat.txt" in the current directory for reading: an existing file only, never created or
// truncated, with read sharing only where the system has share modes. Returns 0 and sets *file,
// or returns the result code of the refusal (2 not found, 3 no such path, 4 too many open files,
// 5 access denied, or the system's own number, marked NumberOnly where it could pass for one of
// those) and leaves *file at kNoHandle.
std::int32_t OpenDimensionFile(Handle* file);

// Opens the file at `path` for reading as OpenDimensionFile opens "mat.txt": an existing file
// only, never created or truncated; a directory is refused with the system's own code for it
// (Windows: access denied). Codes as OpenDimensionFile's.
std::int32_t OpenFile(const char* path, Handle* file);

// The system's own words for a result code of an open, a read or a write ("No such file or
// directory"), in ASCII, without a closing period; cut to `capacity` bytes. Returns the length.
std::size_t SystemWords(std::int32_t code, char* buffer, std::size_t capacity);

// Memory for the tables of a long chain; nullptr when the system has none to give. A block is
// released with Release or when the process ends.
void* Allocate(std::size_t size);
// The block grown or shrunk to `size`, its bytes kept; nullptr, with `block` unchanged, when the
// system has no memory for it.
void* Reallocate(void* block, std::size_t size);
void Release(void* block);

// Milliseconds since some moment before the program started: how long a long computation takes.
std::uint64_t Milliseconds();

// Reads up to `capacity` bytes, waiting as a blocking read does. Returns 0 with *got = 0 at the
// end of the data (a closed pipe included), 0 with *got > 0 for data, or the system's result code.
std::int32_t ReadBlock(Handle file, char* buffer, std::uint32_t capacity, std::uint32_t* got);

// Writes all `size` bytes, continuing after short writes. Returns 0 or the system's result code;
// a refused write is a code, never a signal that ends the process.
std::int32_t WriteBlock(Handle file, const char* data, std::uint32_t size);

// Writes all `count` UTF-16 units to a console that takes characters (kWideConsole), continuing
// after short writes. Returns 0 or the system's result code.
std::int32_t WriteCharacters(Handle file, const char16_t* text, std::uint32_t count);

// The standard files, looked up when first asked for; kNoHandle when the process has none.
Handle StandardInput();
Handle StandardOutput();
Handle StandardError();

enum class FileKind : std::uint8_t {
  kInvalid,       // no usable file: output to it cannot be opened
  kCharacter,     // a console or another character device
  kUtf8Terminal,  // a character device that shows text as UTF-8: a terminal on Linux
  kWideConsole,   // a console that is given characters, not bytes: a Windows console
  kStream,        // a disk file, a pipe, a socket
};
FileKind KindOf(Handle file);

// Whether `file` is a console that takes characters, with one look at it: where the failure report
// goes, which nothing else looks at.
bool IsWideConsole(Handle file);

// How the program's name is spelled: in the bytes of the system's own code page, or in UTF-8 (for
// a console that takes characters, which can show any name).
enum class NameSpelling : std::uint8_t { kSystemBytes, kUtf8 };

// Copies the file name of the running executable (no directory part) into `buffer`, cut to
// `capacity` bytes, and returns its length. Where names are bytes (POSIX), both spellings are the
// same bytes.
std::size_t ProgramName(char* buffer, std::size_t capacity, NameSpelling spelling);

// Converts `text` in place from the system's ANSI code page to its OEM code page, where the
// system has the two; elsewhere leaves it unchanged.
void ConvertToOem(char* text);

// How the system ends a line of text meant for people: "\n", or "\r\n" on Windows. (The run's
// report keeps CR LF everywhere.)
std::string_view LineEnd();

// Where a user of this build finds its documents, which its help text names.
enum class Documents : std::uint8_t {
  kManualPage,     // Linux: a manual page, and the README in share/doc/matchain
  kBesideProgram,  // Windows: README.txt beside matchain.exe
  kBesidePage,     // WebAssembly: the README beside the page that runs the program
};
Documents WhereDocumentsAre();

// Whether --help speaks Russian: the user reads Russian and standard output shows its letters.
// On POSIX LANGUAGE or the locale of messages chooses Russian, as gettext would, and the locale
// is in UTF-8 (see message_locale.h); on Windows the user's interface language is Russian and
// standard output is a console, or is read in a code page that holds the Russian alphabet.
bool HelpInRussian();

// Whether the failures of --chain are told in Russian on standard error: where --help is Russian
// on POSIX; on Windows where the user's interface language is Russian and the code page in which
// standard error is read (the console's output code page, or the OEM one) holds the Russian
// alphabet.
bool FailuresInRussian();

// `utf8`, a piece of Russian text in UTF-8, as standard error takes it: the same bytes on POSIX;
// on Windows the bytes of the code page that reads it, placed in `buffer`.
// REQUIRES: FailuresInRussian(); `utf8` at most 512 characters, `capacity` twice as many bytes.
std::string_view RussianForError(std::string_view utf8, char* buffer, std::size_t capacity);

// `utf8`, a line of Russian text in UTF-8, as standard output takes it: the same bytes where it
// takes UTF-8 or characters; redirected on Windows, the bytes of the code page that reads it (the
// console's output code page, or the OEM one where there is no console), placed in `buffer`.
// REQUIRES: HelpInRussian(); `utf8` at most 256 characters, `capacity` twice as many bytes.
std::string_view RussianForOutput(std::string_view utf8, char* buffer, std::size_t capacity);

// Whether standard input is a console that this process alone is attached to: a program started
// from Explorer, whose console window closes the moment it ends. False wherever a console outlives
// the program (a shell's, a terminal's) and on systems without such consoles.
bool ConsoleClosesWithProcess();

// Whether the system's own programs take options spelled with a slash ("/?"): Windows.
bool SlashOptions();

// Ends the process with `code`. Standard output must have been written out before.
[[noreturn]] void ExitProcess(int code);

}  // namespace matchain::platform

#endif  // TEXTIO_PLATFORM_H_
