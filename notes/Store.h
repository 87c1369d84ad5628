// The notes and highlights of every book, kept in one SQLite database file.
//
// Owns: the database file (its schema and version, its opening, setting a damaged one aside)
// and the notes in it: add, edit, remove and undo the last removal, list and filter, and the
// merge of notes from elsewhere. Uses notes/Sqlite.h and the model (notes/Note.h).
//
// Every change is one transaction, and a call that changes something returns true only after
// COMMIT has returned: what the reader shows as saved is then on the disk, and a kill at any
// moment after it loses nothing. The file is kept in write-ahead-log mode with synchronous
// FULL, so a commit is also synced to the disk (see Open in Store.cpp for why).
//
// A file whose content is not a sound notes database (not SQLite, truncated, damaged pages) is
// renamed aside with its -wal and -shm files, and a new database started, by Open or by Verify;
// Open fails only when no database can be made at all (the folder cannot be written).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notes/Note.h"
#include "notes/Sqlite.h"

namespace orvanel::notes {

// The schema this program writes (PRAGMA user_version). A later schema only adds to this one.
inline constexpr int kSchemaVersion = 1;

// $XDG_DATA_HOME/orvanel/notes.sqlite (an XDG_DATA_HOME that is not absolute is ignored, as
// XDG asks), else ~/.local/share/orvanel/notes.sqlite ($HOME, else the account's home).
std::string DefaultNotesPath();

// A damaged database that was renamed aside.
struct SetAside {
    std::string Damaged;  // the file that was damaged (the store's path)
    std::string KeptAs;   // where it is now
    std::string Reason;   // what SQLite said about it
};
// "The notes database FILE was damaged (REASON); it was kept as FILE2 and a new one started."
std::string SetAsideMessage(const SetAside& aside);

// What a merge did: notes new here, notes replaced by a newer version, notes left as they were.
struct MergeCount {
    int Added = 0, Updated = 0, Unchanged = 0;
};

class Store {
  public:
    // Opens or creates the database at path (its folder too). *aside is set when a damaged
    // file was renamed; on failure returns nothing and sets *error to "FILE: what is wrong".
    static std::unique_ptr<Store> Open(const std::string& path, std::optional<SetAside>* aside,
                                       std::string* error);

    const std::string& Path() const { return path_; }
    // Reads every page of the file (SQLite's quick_check): a damaged page that Open did not
    // meet is found here, and the file set aside as Open would (*aside set). Opening reads only
    // the header and the schema, so that it stays fast; the reader verifies after its first
    // page is shown. False with *error set when the file could not be checked (the store goes
    // on with it) or no new database could be made (its calls then fail and say why).
    bool Verify(std::optional<SetAside>* aside, std::string* error);
    // What the last failed call was told by SQLite.
    const std::string& LastError() const { return db_->LastError(); }

    // A new note: fills in an empty Id and the times when they are 0. False when not saved.
    bool Add(Note& note);
    // Saves the note's colour and text with Modified now. False when not saved or not there.
    bool Edit(Note& note);
    // Saves where the note now stands (article, page, anchor, state); no edit, so Modified
    // stays, and a merge does not take the move for a newer version.
    bool Replace(const Note& note);
    // Removes the note; Undo puts back the last one removed (once).
    bool Remove(std::string_view id);
    bool UndoRemove();
    bool CanUndoRemove() const { return lastRemoved_.has_value(); }

    std::optional<Note> Find(std::string_view id);
    // A book's notes in reading order (by article, then place), or one article's.
    std::vector<Note> ListBook(const std::string& bookKey);
    std::vector<Note> ListArticle(const std::string& bookKey, std::int32_t article);
    // Every note, book by book (by book name), each book in reading order.
    std::vector<Note> ListAll();

    // Merges notes from elsewhere in one transaction: a note not here is added; the same note
    // (by Id) keeps whichever version is newer. Nothing on failure.
    std::optional<MergeCount> Merge(const std::vector<Note>& incoming);

  private:
    Store(std::string path, std::unique_ptr<Database> db)
        : path_(std::move(path)), db_(std::move(db)) {}
    std::vector<Note> Query(std::string_view where, const std::vector<std::string>& args);
    bool Insert(const Note& note);
    bool Write(const Note& note);

    std::string path_;
    std::unique_ptr<Database> db_;
    std::optional<Note> lastRemoved_;
};

// Notes whose quote or text holds every word of words (ASCII letters in either case); all of
// them for an empty filter.
std::vector<Note> FilterNotes(const std::vector<Note>& notes, std::string_view words);

// Whether a is the version of a note to keep over b (same Id): the later Modified; at the same
// time, the greater content, so that two computers merging each other's files agree.
bool Supersedes(const Note& a, const Note& b);

}  // namespace orvanel::notes
