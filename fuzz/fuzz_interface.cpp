// The parsers of the interface resources (menus, strings, pictures, key tables, dialog
// templates) on arbitrary bytes: each either gives a result or an error with a line, and
// never reads outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "content/DialogTemplate.h"
#include "content/InterfaceResources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly sized, so that a read past the end is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::span<const std::uint8_t> s(bytes);
    orvanel::ResourceError error;
    auto refused = [&](bool ok) {
        if (!ok && error.What.empty()) std::abort();  // a refusal always says why
        error = {};
    };
    refused(orvanel::ParseMenu(s, &error).has_value());
    refused(orvanel::DecodeString(s, &error).has_value());
    if (const auto bitmap = orvanel::ParseBitmap(s, &error)) {
        if (bitmap->Rows.size() != bitmap->Stride() * static_cast<std::size_t>(bitmap->Height))
            std::abort();
    } else {
        refused(false);
    }
    refused(orvanel::ParseAccelerators(s, &error).has_value());
    refused(orvanel::ParseDialog(s, &error).has_value());
    return 0;
}
