// orvanel-book: builds, lists, shows and checks volumes of the reader.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "tools/book/Commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Every input is checked where it is read; what still escapes (no memory for a huge
    // source, a failed stream) ends the run with the reason and the unreadable-input status,
    // never an abort.
    try {
        return orvanel::RunBookTool(args, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "orvanel-book: not enough memory\n";
    } catch (const std::exception& e) {
        std::cerr << "orvanel-book: " << e.what() << "\n";
    }
    return 2;
}
