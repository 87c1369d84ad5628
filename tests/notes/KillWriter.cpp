// Adds notes to the database named on the command line until it is killed, printing each
// note's id only after its save has returned. The kill test reads what was printed.
#include <cstdio>
#include <string>

#include "notes/Store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: notes_kill_writer DATABASE\n");
        return 2;
    }
    std::optional<orvanel::notes::SetAside> aside;
    std::string error;
    auto store = orvanel::notes::Store::Open(argv[1], &aside, &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (aside) std::printf("set aside %s\n", aside->KeptAs.c_str());
    for (int k = 0;; ++k) {
        orvanel::notes::Note note;
        note.Book.Title = "Kill test";
        note.Article = 1001 + k % 400;
        note.PageName = "page";
        note.Place = {k, k + 5, "quote", "before", "after"};
        note.Text = std::string(static_cast<std::size_t>(k % 7) * 100, 'n');
        if (!store->Add(note)) {
            std::fprintf(stderr, "not saved: %s\n", store->LastError().c_str());
            return 1;
        }
        std::printf("%s\n", note.Id.c_str());
        std::fflush(stdout);
    }
}
