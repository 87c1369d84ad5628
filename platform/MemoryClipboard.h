// A clipboard held in memory, for tests: what the program placed, how often, and a switch that
// makes it refuse to be read or written, as a clipboard another program keeps open.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "platform/Clipboard.h"

namespace orvanel::platform {

class MemoryClipboard final : public Clipboard {
  public:
    std::optional<std::vector<std::uint8_t>> Read(ClipboardFormat format) override {
        if (Locked) return std::nullopt;
        const auto it = Data.find(format);
        if (it == Data.end()) return std::nullopt;
        return it->second;
    }
    bool Replace(ClipboardFormat format, std::span<const std::uint8_t> data) override {
        if (Locked) return false;
        Data.clear();
        Data[format].assign(data.begin(), data.end());
        ++Replacements;
        return true;
    }

    bool ReplaceRtfAndText(std::span<const std::uint8_t> rtf,
                           std::span<const std::uint8_t> text) override {
        if (!Replace(ClipboardFormat::Rtf, rtf)) return false;
        Data[ClipboardFormat::UnicodeText].assign(text.begin(), text.end());
        return true;
    }

    // As another program offers data: one more format beside those already there.
    void Offer(ClipboardFormat format, std::span<const std::uint8_t> data) {
        Data[format].assign(data.begin(), data.end());
    }
    void OfferText(std::u16string_view text) {
        std::vector<std::uint8_t> bytes(text.size() * 2);
        if (!text.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
        Offer(ClipboardFormat::UnicodeText, bytes);
    }
    void OfferRtf(std::string_view rtf) {
        Offer(ClipboardFormat::Rtf,
              {reinterpret_cast<const std::uint8_t*>(rtf.data()), rtf.size()});
    }

    std::optional<std::u16string> Text() const {
        const auto it = Data.find(ClipboardFormat::UnicodeText);
        if (it == Data.end()) return std::nullopt;
        std::u16string text(it->second.size() / 2, u'\0');
        if (!text.empty()) std::memcpy(text.data(), it->second.data(), text.size() * 2);
        return text;
    }
    std::optional<std::string> Rtf() const {
        const auto it = Data.find(ClipboardFormat::Rtf);
        if (it == Data.end()) return std::nullopt;
        return std::string(it->second.begin(), it->second.end());
    }

    void SetSelectionText(std::u16string_view text) override { Selection = text; }

    void Clear() {
        Selection.clear();
        Data.clear();
        Replacements = 0;
        Locked = false;
    }

    std::map<ClipboardFormat, std::vector<std::uint8_t>> Data;
    std::u16string Selection;  // the primary selection
    int Replacements = 0;
    bool Locked = false;  // neither read nor written
};

}  // namespace orvanel::platform
