/* The floor for the Windows benchmark: the Win32 calls of a complete run of the example and
 * nothing else. It opens and reads "mat.txt", looks at standard output, writes two blocks of 128
 * bytes, reads standard input and writes the last 10 bytes. */
#include <windows.h>

static char out[266];

void start(void) {
  char block[128];
  DWORD count;
  HANDLE file = CreateFileA("mat.txt", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  ReadFile(file, block, sizeof block, &count, NULL);
  GetFileType(output);
  WriteFile(output, out, 128, &count, NULL);
  WriteFile(output, out + 128, 128, &count, NULL);
  ReadFile(GetStdHandle(STD_INPUT_HANDLE), block, sizeof block, &count, NULL);
  WriteFile(output, out + 256, 10, &count, NULL);
  ExitProcess(0);
}
