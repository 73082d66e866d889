// haptiwing-sim: the replay tool. See cli.cpp for its command line.
#include "cli.h"

#include <iostream>

int main(int argc, char** argv) {
    return hsim::RunCli(argc, argv, std::cout, std::cerr);
}
