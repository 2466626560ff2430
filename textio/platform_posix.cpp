// The system seam over POSIX, for Linux and WASI. Descriptors are the handles; errno values become
// result codes here and nowhere else: the open's named conditions take the codes that have words,
// every other errno is passed on marked as a number only (EIO is 5 on Linux, which would otherwise
// read "File access denied"). What Linux and WASI do differently is in platform_posix.h.
#include "textio/platform_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "textio/io_result.h"
#include "textio/message_locale.h"
#include "textio/platform.h"
#include "textio/program_name.h"

namespace matchain::platform {

namespace {

std::int32_t SystemError(int error) { return NumberOnly(error); }

// Open refusals take the codes whose words name them; every other one is the system's number.
std::int32_t OpenErrorCode(int error) {
  switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM: return 5;
    default: return SystemError(error);
  }
}

Handle StandardFile(int fd) { return fcntl(fd, F_GETFD) == -1 ? kNoHandle : fd; }

}  // namespace

std::int32_t OpenDimensionFile(Handle* file) {
  const std::int32_t code = OpenFile("mat.txt", file);
  // Linux opens a directory for reading; the run takes that as access denied.
  return code == SystemError(EISDIR) ? 5 : code;
}

std::int32_t OpenFile(const char* path, Handle* file) {
  *file = kNoHandle;
  int fd;
  do {
    fd = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) return OpenErrorCode(errno);

  // With a standard descriptor closed, the file would take its number and pose as that file.
  if (fd <= STDERR_FILENO) {
    fd = posix::MoveAboveStandardFiles(fd);
    if (fd == -1) return OpenErrorCode(errno);
  }
  struct stat info {};
  const int status = fstat(fd, &info);
  const int error = errno;
  if (status != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return SystemError(status != 0 ? error : EISDIR);
  }
  *file = fd;
  return 0;
}

std::size_t SystemWords(std::int32_t code, char* buffer, std::size_t capacity) {
  // The open's named conditions stand for the errno values that gave them.
  int error = NumberOf(code);
  if (!IsNumberOnly(code)) {
    switch (code) {
      case 2: error = ENOENT; break;
      case 3: error = ENOTDIR; break;
      case 4: error = EMFILE; break;
      case 5: error = EACCES; break;
      default: break;
    }
  }
  // The program never sets a locale, so the words are the C library's own, in English.
  const std::string_view words = strerror(error);
  const std::size_t size = words.size() < capacity ? words.size() : capacity;
  std::memcpy(buffer, words.data(), size);
  return size;
}

void* Allocate(std::size_t size) { return std::malloc(size); }
void* Reallocate(void* block, std::size_t size) { return std::realloc(block, size); }
void Release(void* block) { std::free(block); }

std::uint64_t Milliseconds() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

std::int32_t ReadBlock(Handle file, char* buffer, std::uint32_t capacity, std::uint32_t* got) {
  *got = 0;
  ssize_t count;
  do {
    count = read(static_cast<int>(file), buffer, capacity);
  } while (count == -1 && errno == EINTR);
  if (count == -1) return SystemError(errno);
  *got = static_cast<std::uint32_t>(count);
  return 0;
}

std::int32_t WriteBlock(Handle file, const char* data, std::uint32_t size) {
  static bool signals_ignored = false;
  if (!signals_ignored) {
    posix::IgnoreWriteSignals();
    signals_ignored = true;
  }
  while (size > 0) {
    const ssize_t count = write(static_cast<int>(file), data, size);
    if (count == -1) {
      if (errno == EINTR) continue;
      return SystemError(errno);
    }
    if (count == 0) return SystemError(EIO);
    data += count;
    size -= static_cast<std::uint32_t>(count);
  }
  return 0;
}

// POSIX has no console that takes characters: KindOf never reports one, so this is never asked.
std::int32_t WriteCharacters(Handle, const char16_t*, std::uint32_t) { return SystemError(ENOTTY); }

Handle StandardInput() { return StandardFile(STDIN_FILENO); }
Handle StandardOutput() { return StandardFile(STDOUT_FILENO); }
Handle StandardError() { return StandardFile(STDERR_FILENO); }

FileKind KindOf(Handle file) {
  struct stat info {};
  if (fstat(static_cast<int>(file), &info) != 0) return FileKind::kInvalid;
  if (!S_ISCHR(info.st_mode)) return FileKind::kStream;
  // A terminal shows its text as UTF-8 on every current Linux; /dev/null and other devices are
  // written as they are.
  return isatty(static_cast<int>(file)) ? FileKind::kUtf8Terminal : FileKind::kCharacter;
}

bool IsWideConsole(Handle) { return false; }

std::size_t ProgramName(char* buffer, std::size_t capacity, NameSpelling) {
  char path[4096];
  const std::string_view whole = posix::ExecutablePath(path, sizeof path);
  // No byte of a UTF-8 character but "/" itself is "/". Where the system does not say, or the
  // path may have been cut, the name the program is built with.
  const auto never_lead = [](unsigned char) { return false; };
  const std::string_view name =
      whole.empty() ? std::string_view("matchain") : FileNameOf(whole, '/', never_lead);
  const std::size_t length = name.size() < capacity ? name.size() : capacity;
  std::memcpy(buffer, name.data(), length);
  return length;
}

std::string_view LineEnd() { return "\n"; }

bool SlashOptions() { return false; }

// A runtime that passes no environment (the page's) leaves the help in English.
bool HelpInRussian() {
  return MessagesInRussian(getenv("LANGUAGE"),
                           MessageLocale(getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG")));
}

bool FailuresInRussian() { return HelpInRussian(); }

std::string_view RussianForError(std::string_view utf8, char*, std::size_t) { return utf8; }

// The locale's character set is UTF-8, and so is the text.
std::string_view RussianForOutput(std::string_view utf8, char*, std::size_t) { return utf8; }

bool ConsoleClosesWithProcess() { return false; }

void ConvertToOem(char*) {}

void ExitProcess(int code) { _exit(code); }

}  // namespace matchain::platform
