// The JSON reader and the import's walk on arbitrary bytes: a refusal names a byte inside the
// text, and whatever the reader accepts is imported or refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Json.h"
#include "tools/book/Import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orvanel::base::JsonError error;
    if (!orvanel::base::ParseJson(text, &error)) {
        if (error.Offset > size || error.What.empty()) std::abort();
        return 0;
    }
    for (const bool lossy : {false, true}) {
        orvanel::ImportOptions options;
        options.Lossy = lossy;
        std::string message;
        const orvanel::ImportFile file{"fuzz.json", text};
        auto result = orvanel::ImportBook(file, &file, nullptr, options, &message);
        if (!result && message.empty()) std::abort();
        if (result && result->Pages == 0) std::abort();
    }
    return 0;
}
