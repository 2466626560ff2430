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

std::int32_t OpenDimensionFile(Handle* file) {
  const HANDLE handle = CreateFileA("mat.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  *file = FromWindows(handle);
  return handle == INVALID_HANDLE_VALUE ? LastError() : 0;
}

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

Handle StandardInput() { return FromWindows(GetStdHandle(STD_INPUT_HANDLE)); }
Handle StandardOutput() { return FromWindows(GetStdHandle(STD_OUTPUT_HANDLE)); }
Handle StandardError() { return FromWindows(GetStdHandle(STD_ERROR_HANDLE)); }

FileKind KindOf(Handle file) {
  switch (GetFileType(ToWindows(file))) {
    case FILE_TYPE_CHAR: return FileKind::kCharacter;
    case FILE_TYPE_UNKNOWN: return FileKind::kInvalid;
    default: return FileKind::kStream;
  }
}

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

std::size_t ProgramName(char* buffer, std::size_t capacity) {
  // The longest path Windows gives is 32,767 UTF-16 units, each at most two bytes in a double-byte
  // code page. A result that fills the buffer may be cut, so it is not used.
  static char path[65536];
  const DWORD size = GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string_view whole = WholePath(path, size, sizeof path);
  const std::string_view name =
      whole.empty() ? std::string_view("matchain.exe") : FileNameOf(whole, '\\', IsLeadByte);
  const std::size_t length = name.size() < capacity ? name.size() : capacity;
  std::memcpy(buffer, name.data(), length);
  return length;
}

// user32 is loaded for a failure report only: a complete run never needs it, and loading it at
// start-up costs more than the rest of the run. It is loaded by its full name in the system
// folder, nowhere else, in a way that every supported Windows knows (LOAD_LIBRARY_SEARCH_SYSTEM32
// needs an update that Windows 7 may lack).
std::string_view LineEnd() { return "\r\n"; }

bool SlashOptions() { return true; }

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
