// `vantor-manpage VERSION DATE FILE`: writes vantor(1) from the command table; run by the
// build, not installed.
#include "cli/CommandTable.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: vantor-manpage VERSION DATE FILE\n");
        return 2;
    }
    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file << vantor::cli::manualPage(argv[1], argv[2]);
    file.close();
    if (!file) {
        std::fprintf(stderr, "vantor-manpage: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
