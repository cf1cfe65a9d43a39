/*
 * Passes the arguments after the program name to the game.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return moat::runMain(args, std::cout, std::cerr);
}
