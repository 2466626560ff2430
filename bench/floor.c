/* The floor for the benchmark: the system calls of a complete run of the example and nothing
 * else. It opens and reads "mat.txt", looks at standard output, writes two blocks of 128 bytes,
 * reads standard input and writes the last 10 bytes. With the argument "scan" it reads all of
 * "mat.txt" in reads of 128 bytes first, as a reader of a long file must. */
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char out[266];

int main(int argc, char** argv) {
  char block[128];
  struct stat info;
  int fd = open("mat.txt", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 1;
  if (argc > 1 && strcmp(argv[1], "scan") == 0) {
    while (read(fd, block, sizeof block) > 0) {
    }
  } else if (read(fd, block, sizeof block) < 0) {
    return 1;
  }
  fstat(1, &info);
  write(1, out, 128);
  write(1, out + 128, 128);
  read(0, block, sizeof block);
  write(1, out + 256, 10);
  _exit(0);
}
