// The system seam over kernel32 and user32. Handles are the system's own; GetLastError numbers
// are the program's result codes unchanged.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

#include "textio/platform.h"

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

std::size_t ProgramName(char* buffer, std::size_t capacity) {
  char path[MAX_PATH + 1];
  const DWORD size = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::size_t start = 0;
  for (DWORD i = 0; i < size; ++i) {
    if (path[i] == '\\') start = i + 1;
  }
  const std::size_t length = size - start < capacity ? size - start : capacity;
  std::memcpy(buffer, path + start, length);
  return length;
}

// user32 is loaded for a failure report only: a complete run never needs it, and loading it at
// start-up costs more than the rest of the run. It comes from the system folder, nowhere else.
void ConvertToOem(char* text) {
  using CharToOemFunction = BOOL(WINAPI*)(LPCSTR, LPSTR);
  const HMODULE user32 = LoadLibraryExA("user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (user32 == nullptr) return;
  const FARPROC found = GetProcAddress(user32, "CharToOemA");
  if (found == nullptr) return;
  // Through void(*)(), the cast that function-pointer warnings accept as deliberate.
  const auto convert = reinterpret_cast<CharToOemFunction>(reinterpret_cast<void (*)()>(found));
  convert(text, text);
}

void ExitProcess(int code) { ::ExitProcess(static_cast<UINT>(code)); }

}  // namespace matchain::platform
