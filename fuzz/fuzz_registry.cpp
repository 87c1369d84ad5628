// The settings file's parser on arbitrary bytes: a hive it accepts formats back into a file
// that parses to the same lines, and a refusal names its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/FileRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    orvanel::platform::regfile::Document document;
    orvanel::platform::regfile::ParseError error;
    if (!orvanel::platform::regfile::Parse(bytes, document, error)) {
        if (error.line == 0 || error.what.empty()) std::abort();
        return 0;
    }
    const std::string again = orvanel::platform::regfile::Format(document);
    orvanel::platform::regfile::Document reread;
    if (!orvanel::platform::regfile::Parse(again, reread, error)) std::abort();
    if (orvanel::platform::regfile::Format(reread) != again) std::abort();
    return 0;
}
