// A registry held in memory, for tests: what the program wrote, in the order it wrote it, and
// how many writes it made.
//
// Keys and value names compare as FoldName says and keep the spelling they were first written
// with. A key exists when it was written to or lies above one that was. Write refuses (false,
// nothing kept) a key path that IsValidKeyPath rejects, and every write while FailWrites is on.
#pragma once

#include "platform/Registry.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvanel::platform {

class MemoryRegistry final : public Registry {
  public:
    std::optional<RegValue> Read(std::u16string_view key, std::u16string_view name) const override;
    bool KeyExists(std::u16string_view key) const override;
    bool Write(std::u16string_view key, std::u16string_view name, const RegValue& value) override;

    // The keys written to, as first spelled, in the order they were created.
    std::vector<std::u16string> Keys() const;
    // The values of a key, names as first spelled, in the order they were created; empty for
    // a key never written to.
    std::vector<std::pair<std::u16string, RegValue>> Values(std::u16string_view key) const;
    // Writes that returned true.
    std::size_t WriteCount() const { return writeCount_; }
    // While on, Write keeps nothing and returns false, as a store that cannot save.
    void FailWrites(bool on) { failWrites_ = on; }

  private:
    struct Key {
        std::u16string spelling;
        std::vector<std::pair<std::u16string, RegValue>> values;
    };
    const Key* Find(std::u16string_view key) const;

    std::vector<Key> keys_;
    std::map<std::u16string, std::size_t> index_;  // folded path -> keys_
    std::size_t writeCount_ = 0;
    bool failWrites_ = false;
};

}  // namespace orvanel::platform
