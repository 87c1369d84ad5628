// orvanel-book: builds, lists, shows and checks volumes of the reader.
#include <iostream>
#include <string>
#include <vector>

#include "tools/book/Commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return orvanel::RunBookTool(args, std::cout, std::cerr);
}
