// Test launcher for the Windows programs: starts PROGRAM with standard handles that a shell cannot
// give it (CreateProcess with STARTF_USESTDHANDLES), passes on what it writes and ends with its
// exit code. 99 means that the launcher itself failed.
//
//   launch.exe MODE PROGRAM [ARGUMENT...]   (each argument quoted whole: none may hold a '"')
//   null-stdout    standard output is NULL
//   null-stdin     standard input is NULL
//   reader-gone    standard output is a pipe whose reader has gone before the start
//   reader-leaves  standard output is a pipe; its reader takes 256 bytes, passes them on and goes
//                  away, and only then does the program get its Enter
//   console-input-stdout  standard output is the console's input buffer (CONIN$ opened for reading
//                  and writing), which is a console but takes no characters; needs a console
//   writer-gone-stdin  standard input is a pipe whose writer has gone before the start
//   unread-nowait-stdout  standard output is a byte-mode named pipe in PIPE_NOWAIT mode with a
//                  64-byte buffer, whose reader never reads: once the buffer is full, WriteFile
//                  takes nothing and still succeeds
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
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

// The server end of a named pipe in PIPE_NOWAIT mode with a 64-byte buffer, inheritable, and in
// `reader` its client end, connected and kept here.
HANDLE MakeUnreadPipe(HANDLE* reader) {
  char name[64];
  std::snprintf(name, sizeof name, "\\\\.\\pipe\\matchain-launch-%lu", GetCurrentProcessId());
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  const DWORD pipe_mode = PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_NOWAIT;
  const HANDLE server =
      CreateNamedPipeA(name, PIPE_ACCESS_OUTBOUND, pipe_mode, 1, 64, 64, 0, &attributes);
  if (server == INVALID_HANDLE_VALUE) return nullptr;
  *reader = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (*reader == INVALID_HANDLE_VALUE) return nullptr;
  // Without waiting: the client is there already, so a refusal is ERROR_PIPE_CONNECTED.
  if (!ConnectNamedPipe(server, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return nullptr;
  return server;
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
  if (argc < 3) {
    std::fprintf(stderr, "usage: launch MODE PROGRAM [ARGUMENT...]\n");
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
  HANDLE handed = nullptr;  // a handle only for the program, closed here once it has started
  HANDLE unread = nullptr;  // the reader that never reads, held until the program ends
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
  } else if (std::strcmp(mode, "console-input-stdout") == 0) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
    handed = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &attributes, OPEN_EXISTING, 0, nullptr);
    if (handed == INVALID_HANDLE_VALUE) return Fail("CreateFile CONIN$");
    startup.hStdOutput = handed;
  } else if (std::strcmp(mode, "writer-gone-stdin") == 0) {
    if (!MakePipe(input, 0)) return Fail("CreatePipe");
    CloseHandle(input[1]);
    input[1] = nullptr;
    startup.hStdInput = input[0];
  } else if (std::strcmp(mode, "unread-nowait-stdout") == 0) {
    handed = MakeUnreadPipe(&unread);
    if (handed == nullptr) return Fail("the named pipe");
    startup.hStdOutput = handed;
  } else {
    std::fprintf(stderr, "launch: unknown mode %s\n", mode);
    return 99;
  }

  static char command[32768];  // the longest command line Windows takes
  std::size_t length = 0;
  for (int i = 2; i < argc; ++i) {
    const int added =
        std::snprintf(command + length, sizeof command - length, i == 2 ? "\"%s\"" : " \"%s\"", argv[i]);
    if (added < 0 || static_cast<std::size_t>(added) >= sizeof command - length) {
      std::fprintf(stderr, "launch: the command line is too long\n");
      return 99;
    }
    length += static_cast<std::size_t>(added);
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(argv[2], command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return Fail("CreateProcess");
  }
  // Only the program holds its ends now: a closed end here is closed for good.
  if (output[1] != nullptr) CloseHandle(output[1]);
  if (input[0] != nullptr) CloseHandle(input[0]);
  if (handed != nullptr) CloseHandle(handed);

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
  if (unread != nullptr) CloseHandle(unread);
  DWORD code = 99;
  if (!GetExitCodeProcess(process.hProcess, &code)) return Fail("GetExitCodeProcess");
  return static_cast<int>(code);
}
