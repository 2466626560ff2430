#include "tests/support/platform_fake.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "tests/support/digits.h"

namespace matchain::platform {

namespace {

enum : Handle { kFile = 10, kInput, kOutput, kError };

fake::FakeInput* InputOf(Handle file) {
  if (file == kFile) return &fake::System.file;
  if (file == kInput) return &fake::System.input;
  return nullptr;
}

fake::FakeOutput* OutputOf(Handle file) {
  if (file == kOutput) return &fake::System.output;
  if (file == kError) return &fake::System.error;
  return nullptr;
}

}  // namespace

std::int32_t OpenDimensionFile(Handle* file) {
  ++fake::System.opens;
  *file = fake::System.file.present ? kFile : kNoHandle;
  return fake::System.file.present ? 0 : fake::System.open_error;
}

std::int32_t OpenFile(const char* path, Handle* file) {
  fake::System.opened_path = path;
  return OpenDimensionFile(file);
}

std::size_t SystemWords(std::int32_t code, char* buffer, std::size_t capacity) {
  const std::string words = "words for " + Digits(code);
  const std::size_t length = std::min(capacity, words.size());
  std::memcpy(buffer, words.data(), length);
  return length;
}

namespace {

// The blocks the program holds: a process's memory is released when it ends, and so is the fake
// one's when the fake process ends. The list itself outlives every static object, so that a text
// that lives as long as the test process can release its block as the process ends.
std::set<void*>& LiveBlocks() {
  static auto* const blocks = new std::set<void*>;
  return *blocks;
}

}  // namespace

void* Allocate(std::size_t size) {
  if (fake::System.allocations++ == fake::System.fail_allocation) return nullptr;
  void* const block = std::malloc(size);
  LiveBlocks().insert(block);
  return block;
}
void* Reallocate(void* block, std::size_t size) {
  if (fake::System.allocations++ == fake::System.fail_allocation) return nullptr;
  void* const grown = std::realloc(block, size);
  if (grown != nullptr) {
    LiveBlocks().erase(block);
    LiveBlocks().insert(grown);
  }
  return grown;
}
// A block that the end of the fake process has released already is not released again (a text
// on the stack lets go of its block as the end unwinds past it).
void Release(void* block) {
  if (LiveBlocks().erase(block) != 0) std::free(block);
}

std::uint64_t Milliseconds() {
  const std::uint64_t now = fake::System.milliseconds;
  fake::System.milliseconds += fake::System.milliseconds_step;
  return now;
}

std::int32_t ReadBlock(Handle file, char* buffer, std::uint32_t capacity, std::uint32_t* got) {
  *got = 0;
  fake::FakeInput* in = InputOf(file);
  if (in == nullptr) return 6;  // not a readable handle
  const int read = in->reads++;
  if (read == in->fail_read) return in->fail_code;
  std::size_t size = std::min<std::size_t>(capacity, in->bytes.size() - in->offset);
  if (!in->read_sizes.empty()) {
    size = std::min<std::size_t>(size, in->read_sizes[static_cast<std::size_t>(read) % in->read_sizes.size()]);
  }
  std::memcpy(buffer, in->bytes.data() + in->offset, size);
  in->offset += size;
  *got = static_cast<std::uint32_t>(size);
  return 0;
}

std::int32_t WriteBlock(Handle file, const char* data, std::uint32_t size) {
  fake::FakeOutput* out = OutputOf(file);
  if (out == nullptr) return 6;
  if (out->writes++ == out->fail_write) return out->fail_code;
  out->bytes.append(data, size);
  out->blocks.emplace_back(data, size);
  return 0;
}

std::int32_t WriteCharacters(Handle file, const char16_t* text, std::uint32_t count) {
  fake::FakeOutput* out = OutputOf(file);
  if (out == nullptr || out->kind != FileKind::kWideConsole) return 6;
  if (out->writes++ == out->fail_write) return out->fail_code;
  out->characters.append(text, count);
  out->character_blocks.emplace_back(text, count);
  return 0;
}

bool IsWideConsole(Handle file) {
  const fake::FakeOutput* out = OutputOf(file);
  return out != nullptr && out->kind == FileKind::kWideConsole;
}

Handle StandardInput() { return fake::System.input.present ? kInput : kNoHandle; }
Handle StandardOutput() {
  return fake::System.output.kind == FileKind::kInvalid ? kNoHandle : kOutput;
}
Handle StandardError() { return fake::System.error.kind == FileKind::kInvalid ? kNoHandle : kError; }

FileKind KindOf(Handle file) {
  fake::FakeOutput* out = OutputOf(file);
  if (out == nullptr) return FileKind::kStream;
  if (out->kind_failures > 0) {
    --out->kind_failures;
    return FileKind::kInvalid;
  }
  return out->kind;
}

std::size_t ProgramName(char* buffer, std::size_t capacity, NameSpelling spelling) {
  const std::string& name =
      spelling == NameSpelling::kUtf8 ? fake::System.utf8_name : fake::System.name;
  const std::size_t length = std::min(capacity, name.size());
  std::memcpy(buffer, name.data(), length);
  return length;
}

std::string_view LineEnd() { return fake::System.line_end; }

bool SlashOptions() { return false; }

Documents WhereDocumentsAre() { return Documents::kManualPage; }

bool ConsoleClosesWithProcess() { return fake::System.console_closes_with_process; }

bool HelpInRussian() { return fake::System.help_in_russian; }

bool FailuresInRussian() { return fake::System.help_in_russian; }

std::string_view RussianForError(std::string_view utf8, char*, std::size_t) { return utf8; }

std::string_view RussianForOutput(std::string_view utf8, char*, std::size_t) { return utf8; }

void ConvertToOem(char*) {}

void ExitProcess(int code) {
  for (void* const block : LiveBlocks()) std::free(block);
  LiveBlocks().clear();
#if defined(__cpp_exceptions)
  throw fake::ProcessExit{code};
#else
  static_cast<void>(code);
  std::abort();  // a test that ends the process is skipped in a build without exceptions
#endif
}

}  // namespace matchain::platform

namespace matchain::fake {

FakeSystem System;

}  // namespace matchain::fake
