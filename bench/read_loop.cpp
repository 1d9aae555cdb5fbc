// The bare loop of 8,192-byte read() calls that bench/cli_bench.sh times
// every contender against: the floor of reading a file block by block,
// with nothing done with the bytes.
//   read_loop FILE

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_loop FILE\n");
        return 2;
    }
    const int file = open(argv[1], O_RDONLY);
    if (file < 0) {
        std::perror(argv[1]);
        return 1;
    }
    static char block[8192];
    ssize_t got = 0;
    while ((got = read(file, block, sizeof block)) > 0) {
    }
    close(file);
    return got < 0 ? 1 : 0;
}
