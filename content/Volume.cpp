#include "content/Volume.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace orvanel {

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot open it (" + std::strerror(errno) + ")";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        *error = path + ": cannot read it";
        return false;
    }
    return true;
}

std::optional<Volume> Volume::Open(std::vector<std::uint8_t> owned,
                                   std::span<const std::uint8_t> bytes, const std::string& name,
                                   std::string* error) {
    Volume v;
    v.owned_ = std::move(owned);
    if (!v.owned_.empty() || bytes.empty()) bytes = v.owned_;
    v.name_ = name;
    std::string problem;
    v.container_ = ResourceContainer::Parse(bytes, &problem);
    if (!v.container_) {
        if (error) *error = name + ": " + problem;
        return std::nullopt;
    }
    const auto bad = v.container_->CorruptEntries();
    if (!bad.empty()) {
        if (error)
            *error = name + ": resource " + std::to_string(bad.front().Id) + " (type " +
                     std::to_string(bad.front().Type) + ") is damaged (checksum mismatch)" +
                     (bad.size() > 1 ? ", and " + std::to_string(bad.size() - 1) + " more" : "");
        return std::nullopt;
    }
    return v;
}

std::string VolumeIdentity(const Volume& volume) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint8_t b : volume.Resources().HeaderAndIndex()) h = (h ^ b) * 0x100000001b3ull;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kDigits[h & 15];
    return out;
}

std::optional<Volume> Volume::OpenFile(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, &bytes, error)) return std::nullopt;
    return Open(std::move(bytes), {}, path, error);
}

std::optional<Volume> Volume::OpenBytes(std::span<const std::uint8_t> bytes,
                                        const std::string& name, std::string* error) {
    return Open({}, bytes, name, error);
}

}  // namespace orvanel
