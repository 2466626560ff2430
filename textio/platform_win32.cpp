// The system seam over kernel32 and user32. Handles are the system's own; GetLastError numbers
// are the program's result codes unchanged.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <string_view>

#include "textio/platform.h"
#include "textio/program_name.h"

namespace matchain::platform {

namespace {

Handle FromWindows(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<Handle>(handle);
}

HANDLE ToWindows(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

std::int32_t LastError() { return static_cast<std::int32_t>(GetLastError()); }

}  // namespace

std::int32_t OpenDimensionFile(Handle* file) { return OpenFile("mat.txt", file); }

std::int32_t OpenFile(const char* path, Handle* file) {
  const HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  *file = FromWindows(handle);
  return handle == INVALID_HANDLE_VALUE ? LastError() : 0;
}

std::size_t SystemWords(std::int32_t code, char* buffer, std::size_t capacity) {
  // In English, whatever the user's language: the rest of the line is English too.
  char words[512];
  DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                              static_cast<DWORD>(code), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                              words, sizeof words, nullptr);
  while (size > 0 && (words[size - 1] == '\r' || words[size - 1] == '\n' || words[size - 1] == '.' ||
                      words[size - 1] == ' ')) {
    --size;
  }
  std::string_view text(words, size);
  char fallback[32];
  if (size == 0) {  // a code that the system has no words for
    const int length = wsprintfA(fallback, "system error %ld", static_cast<long>(code));
    text = std::string_view(fallback, static_cast<std::size_t>(length));
  }
  const std::size_t length = text.size() < capacity ? text.size() : capacity;
  std::memcpy(buffer, text.data(), length);
  return length;
}

void* Allocate(std::size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }
void* Reallocate(void* block, std::size_t size) {
  return block == nullptr ? Allocate(size) : HeapReAlloc(GetProcessHeap(), 0, block, size);
}
void Release(void* block) {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

std::uint64_t Milliseconds() { return GetTickCount64(); }

std::int32_t ReadBlock(Handle file, char* buffer, std::uint32_t capacity, std::uint32_t* got) {
  DWORD count = 0;
  *got = 0;
  if (!ReadFile(ToWindows(file), buffer, capacity, &count, nullptr)) {
    const std::int32_t error = LastError();
    return error == ERROR_BROKEN_PIPE ? 0 : error;  // a closed pipe is the end of its data
  }
  *got = count;
  return 0;
}

std::int32_t WriteBlock(Handle file, const char* data, std::uint32_t size) {
  while (size > 0) {
    DWORD count = 0;
    if (!WriteFile(ToWindows(file), data, size, &count, nullptr)) return LastError();
    if (count == 0) return ERROR_WRITE_FAULT;
    data += count;
    size -= count;
  }
  return 0;
}

std::int32_t WriteCharacters(Handle file, const char16_t* text, std::uint32_t count) {
  static_assert(sizeof(char16_t) == sizeof(WCHAR));
  while (count > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(ToWindows(file), text, count, &written, nullptr)) return LastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    text += written;
    count -= written;
  }
  return 0;
}

Handle StandardInput() { return FromWindows(GetStdHandle(STD_INPUT_HANDLE)); }
Handle StandardOutput() { return FromWindows(GetStdHandle(STD_OUTPUT_HANDLE)); }
Handle StandardError() { return FromWindows(GetStdHandle(STD_ERROR_HANDLE)); }

bool IsWideConsole(Handle file) {
  DWORD mode = 0;
  return GetConsoleMode(ToWindows(file), &mode) != 0;
}

FileKind KindOf(Handle file) {
  switch (GetFileType(ToWindows(file))) {
    // A console takes characters; NUL, serial ports and printers are character devices too, which
    // take bytes.
    case FILE_TYPE_CHAR: return IsWideConsole(file) ? FileKind::kWideConsole : FileKind::kCharacter;
    case FILE_TYPE_UNKNOWN: return FileKind::kInvalid;
    default: return FileKind::kStream;
  }
}

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

namespace {

// The name as the system holds it, in UTF-16, turned into UTF-8: a console shows any name.
std::size_t Utf8ProgramName(char* buffer, std::size_t capacity) {
  static WCHAR path[32768];  // the longest path Windows gives, and its NUL
  const DWORD size = GetModuleFileNameW(nullptr, path, 32768);
  if (size == 0 || size >= 32768) return 0;  // none, or perhaps cut
  DWORD start = size;
  while (start > 0 && path[start - 1] != L'\\') --start;
  const int length = WideCharToMultiByte(CP_UTF8, 0, path + start, static_cast<int>(size - start),
                                         buffer, static_cast<int>(capacity), nullptr, nullptr);
  return length > 0 ? static_cast<std::size_t>(length) : 0;  // a name too long for the buffer: none
}

}  // namespace

std::size_t ProgramName(char* buffer, std::size_t capacity, NameSpelling spelling) {
  std::string_view name;
  if (spelling == NameSpelling::kUtf8) {
    if (const std::size_t length = Utf8ProgramName(buffer, capacity); length != 0) return length;
  } else {
    // The longest path Windows gives is 32,767 UTF-16 units, each at most two bytes in a
    // double-byte code page. A result that fills the buffer may be cut, so it is not used.
    static char path[65536];
    const DWORD size = GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string_view whole = WholePath(path, size, sizeof path);
    if (!whole.empty()) name = FileNameOf(whole, '\\', IsLeadByte);
  }
  if (name.empty()) name = "matchain.exe";  // the name the program is built with
  const std::size_t length = name.size() < capacity ? name.size() : capacity;
  std::memcpy(buffer, name.data(), length);
  return length;
}

std::string_view LineEnd() { return "\r\n"; }

bool SlashOptions() { return true; }

Documents WhereDocumentsAre() { return Documents::kBesideProgram; }

namespace {

bool OutputTakesCharacters() {
  return IsWideConsole(FromWindows(GetStdHandle(STD_OUTPUT_HANDLE)));
}

// The code page that reads redirected output: the console's, or the OEM one without a console.
UINT OutputCodePage() {
  const UINT console = GetConsoleOutputCP();
  return console != 0 ? console : GetOEMCP();
}

// Whether `page` holds every letter of the Russian alphabet, in which (with ASCII) the Russian help
// is written: a letter that it lacks would go out as "?".
bool HoldsRussianAlphabet(UINT page) {
  if (page == CP_UTF8) return true;
  WCHAR alphabet[66];
  for (WCHAR letter = 0; letter < 64; ++letter) {
    alphabet[letter] = static_cast<WCHAR>(0x410 + letter);  // А ... я
  }
  alphabet[64] = 0x401;  // Ё
  alphabet[65] = 0x451;  // ё
  char bytes[2 * 66];  // two bytes a letter in a double-byte code page
  BOOL lost = FALSE;
  const int size = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, alphabet, 66, bytes,
                                       sizeof bytes, nullptr, &lost);
  return size > 0 && !lost;
}

}  // namespace

bool HelpInRussian() {
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_RUSSIAN) return false;
  return OutputTakesCharacters() || HoldsRussianAlphabet(OutputCodePage());
}

// Standard error, a console or not, is written in bytes (WriteFile), which the console reads in its
// output code page; redirected, they are read in the same page, or the OEM one without a console.
bool FailuresInRussian() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN && HoldsRussianAlphabet(OutputCodePage());
}

namespace {

// `utf8` in the bytes of the code page that reads the output, at most 512 characters.
std::string_view InOutputCodePage(std::string_view utf8, char* buffer, std::size_t capacity) {
  const UINT page = OutputCodePage();
  if (page == CP_UTF8 || utf8.empty()) return utf8;
  WCHAR characters[512];
  const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                        characters, 512);
  const int size = WideCharToMultiByte(page, 0, characters, count, buffer,
                                       static_cast<int>(capacity), nullptr, nullptr);
  return std::string_view(buffer, size > 0 ? static_cast<std::size_t>(size) : 0);
}

}  // namespace

std::string_view RussianForError(std::string_view utf8, char* buffer, std::size_t capacity) {
  return InOutputCodePage(utf8, buffer, capacity);
}

// A console gets the UTF-8 as characters through ConsoleOut; anything else the code page's bytes.
std::string_view RussianForOutput(std::string_view utf8, char* buffer, std::size_t capacity) {
  return OutputTakesCharacters() ? utf8 : InOutputCodePage(utf8, buffer, capacity);
}

bool ConsoleClosesWithProcess() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return false;
  // cmd, PowerShell or a terminal that started the program stays attached too.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// user32 is loaded for a failure report only: a complete run never needs it, and loading it at
// start-up costs more than the rest of the run. It is loaded by its full name in the system
// folder, nowhere else, in a way that every supported Windows knows (LOAD_LIBRARY_SEARCH_SYSTEM32
// needs an update that Windows 7 may lack).
void ConvertToOem(char* text) {
  using CharToOemFunction = BOOL(WINAPI*)(LPCSTR, LPSTR);
  constexpr char kName[] = "\\user32.dll";
  char path[MAX_PATH + sizeof kName];
  const UINT folder = GetSystemDirectoryA(path, MAX_PATH);
  if (folder == 0 || folder >= MAX_PATH) return;
  std::memcpy(path + folder, kName, sizeof kName);
  const HMODULE user32 = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (user32 == nullptr) return;
  const FARPROC found = GetProcAddress(user32, "CharToOemA");
  if (found == nullptr) return;
  // Through void(*)(), the cast that function-pointer warnings accept as deliberate.
  const auto convert = reinterpret_cast<CharToOemFunction>(reinterpret_cast<void (*)()>(found));
  convert(text, text);
}

void ExitProcess(int code) { ::ExitProcess(static_cast<UINT>(code)); }

}  // namespace matchain::platform
