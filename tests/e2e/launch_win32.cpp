// Test launcher for the Windows programs: starts PROGRAM with standard handles that a shell cannot
// give it (CreateProcess with STARTF_USESTDHANDLES), passes on what it writes and ends with its
// exit code. 99 means that the launcher itself failed.
//
//   launch.exe MODE PROGRAM
//   null-stdout    standard output is NULL
//   null-stdin     standard input is NULL
//   reader-gone    standard output is a pipe whose reader has gone before the start
//   reader-leaves  standard output is a pipe; its reader takes 256 bytes, passes them on and goes
//                  away, and only then does the program get its Enter
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "launch: %s failed (%lu)\n", what, GetLastError());
  return 99;
}

HANDLE Inheritable(HANDLE handle) {
  HANDLE copy = nullptr;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

// A pipe whose `inherited` end (0 read, 1 write) the program gets; the other stays here.
bool MakePipe(HANDLE* ends, int inherited) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  if (!CreatePipe(&ends[0], &ends[1], &attributes, 0)) return false;
  return SetHandleInformation(ends[1 - inherited], HANDLE_FLAG_INHERIT, 0) != 0;
}

bool WriteAll(HANDLE file, const char* data, DWORD size) {
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(file, data, size, &done, nullptr) || done == 0) return false;
    data += done;
    size -= done;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: launch MODE PROGRAM\n");
    return 99;
  }
  const char* const mode = argv[1];
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inheritable(GetStdHandle(STD_INPUT_HANDLE));
  startup.hStdOutput = Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
  startup.hStdError = Inheritable(GetStdHandle(STD_ERROR_HANDLE));

  HANDLE output[2] = {nullptr, nullptr};
  HANDLE input[2] = {nullptr, nullptr};
  if (std::strcmp(mode, "null-stdout") == 0) {
    startup.hStdOutput = nullptr;
  } else if (std::strcmp(mode, "null-stdin") == 0) {
    startup.hStdInput = nullptr;
  } else if (std::strcmp(mode, "reader-gone") == 0 || std::strcmp(mode, "reader-leaves") == 0) {
    if (!MakePipe(output, 1) || !MakePipe(input, 0)) return Fail("CreatePipe");
    startup.hStdOutput = output[1];
    startup.hStdInput = input[0];
    if (std::strcmp(mode, "reader-gone") == 0) {  // gone before the program starts
      CloseHandle(output[0]);
      output[0] = nullptr;
    }
  } else {
    std::fprintf(stderr, "launch: unknown mode %s\n", mode);
    return 99;
  }

  char command[MAX_PATH + 3];
  std::snprintf(command, sizeof command, "\"%s\"", argv[2]);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(argv[2], command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return Fail("CreateProcess");
  }
  // Only the program holds its ends now: a closed end here is closed for good.
  if (output[1] != nullptr) CloseHandle(output[1]);
  if (input[0] != nullptr) CloseHandle(input[0]);

  if (output[0] != nullptr) {  // reader-leaves
    char block[256];
    DWORD held = 0;
    while (held < sizeof block) {
      DWORD got = 0;
      if (!ReadFile(output[0], block + held, sizeof block - held, &got, nullptr) || got == 0) break;
      held += got;
    }
    if (!WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), block, held)) return Fail("WriteFile");
    CloseHandle(output[0]);
  }
  if (input[1] != nullptr) {
    WriteAll(input[1], "\n", 1);  // refused when the program has ended already
    CloseHandle(input[1]);
  }

  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 99;
  if (!GetExitCodeProcess(process.hProcess, &code)) return Fail("GetExitCodeProcess");
  return static_cast<int>(code);
}
