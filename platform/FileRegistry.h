// The registry of the current user kept in a text file in the .reg format, as
// docs/settings-file.md describes it.
//
// The file is read once, by the constructor; every successful Write saves the whole hive back
// at once (a temporary file beside it, flushed to the disk, renamed over it), so the file on
// disk is always either the old hive or the new one; writes inside a batch are saved once, at
// its end. The constructor also clears the temporary files that saves of processes no longer
// running left behind (a save ended by a kill), and refuses what is not a regular file (a FIFO
// would block it) as unreadable. A symbolic link, even one whose target is missing, is
// written through: the link stays a link. Another process's changes made meanwhile
// are lost at the next save: one program owns the file.
//
// What the file holds and this program never asks for survives every save as it was written:
// other keys, other hives, values of other types, comments, blank lines. A Write that changes
// a value rewrites that value's line; a new value goes after the last value of its key, a new
// key at the end of the file.
//
// When the file cannot be used:
//   missing                 the hive starts empty; the first save creates the file and its
//                           directory.
//   damaged (not a hive)    it is moved aside to <file>.damaged (or .damaged-2, -3 ...), a
//                           message names the file, the line, what is wrong and where the file
//                           went; the hive starts empty and the next save writes a new file. If
//                           it cannot be moved, it is left alone and nothing is ever saved.
//   unreadable              a message says so; the file is left alone and nothing is saved.
// When a save fails, Write returns false but the value stays in memory: the program runs on
// with what it was told for the rest of the session, and the next save that succeeds writes it
// too. A save failure is reported once, and again only after a save has succeeded.
//
// Write also returns false, keeping nothing, for a name the file cannot hold: a key path with
// an empty key, a control character other than tab in a key or value name, or a lone
// surrogate. A REG_SZ that does not fit between quotes (no terminator, a 0 unit inside, a
// control character, a lone surrogate) is written as hex(1) and reads back byte for byte.
#pragma once

#include "platform/Registry.h"
#include "platform/RegistryFile.h"

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel::platform {

class FileRegistry final : public Registry {
  public:
    // Reads the file; what goes wrong is told to messages.
    explicit FileRegistry(std::filesystem::path path, std::ostream& messages = std::cerr);
    FileRegistry(const FileRegistry&) = delete;
    FileRegistry& operator=(const FileRegistry&) = delete;

    // $ORVANEL_REGISTRY when set and not empty, else $XDG_CONFIG_HOME/orvanel/registry.reg
    // (an XDG_CONFIG_HOME that is not an absolute path is ignored, as XDG asks), else
    // $HOME/.config/orvanel/registry.reg (the account's home directory when HOME is unset).
    static std::string DefaultPath();

    std::optional<RegValue> Read(std::u16string_view key, std::u16string_view name) const override;
    bool KeyExists(std::u16string_view key) const override;
    bool Write(std::u16string_view key, std::u16string_view name, const RegValue& value) override;
    void BeginBatch() override { ++batch_; }
    bool EndBatch() override;

    enum class Opened { Missing, Read, Damaged, Unreadable };
    // How the constructor found the file.
    Opened HowOpened() const { return opened_; }
    // Where a damaged file was moved; empty when none was.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy_; }
    // False when the file is never to be written: it was unreadable, or damaged and not moved.
    bool CanSave() const { return canSave_; }
    // How many times the file was written, for tests of the batches.
    int SaveCount() const { return saves_; }

  private:
    void Load();
    bool MoveAside(std::string& error);
    bool Save();
    regfile::Section& NewSection(std::u16string_view key);

    std::filesystem::path path_;  // a symbolic link is followed: the link stays
    std::ostream& messages_;
    regfile::Document document_;
    Opened opened_ = Opened::Missing;
    std::filesystem::path damagedCopy_;
    bool canSave_ = true;
    bool saveFailureReported_ = false;
    int batch_ = 0;
    bool unsaved_ = false;  // a write in a batch waits for its end
    int saves_ = 0;
};

}  // namespace orvanel::platform
