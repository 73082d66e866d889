// haptiwing-sim: the replay tool. See cli.cpp for its command line.
#include "cli.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
#ifdef _WIN32
    // Left unbuffered on a console, the C runtime hands it the output a few
    // bytes at a time, and Wine's console takes its time over each piece: a
    // summary took 0.3 s to print, and seconds under emulation. Buffered, it
    // goes in one piece; std::endl and std::flush still say a line at once
    // where the pilot must see it (the progress of a real-time flight), and
    // std::cerr flushes std::cout before it writes.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
#endif
    return hsim::RunCli(argc, argv, std::cout, std::cerr);
}
