// The notes exchange file's reading on arbitrary bytes: a refusal says where and why, and a file
// it accepts writes back to a file that reads to the same notes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "notes/Exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto notes = orvanel::notes::ReadExchange(text, &error);
    if (!notes) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string again = orvanel::notes::ExportJson(*notes, 0);
    const auto reread = orvanel::notes::ReadExchange(again, &error);
    if (!reread || reread->size() != notes->size()) std::abort();
    if (orvanel::notes::ExportJson(*reread, 0) != again) std::abort();
    // The exports for people take whatever the file held.
    orvanel::notes::ExportMarkdown(*notes);
    orvanel::notes::ExportText(*notes);
    return 0;
}
