#include "notes/Store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <tuple>

namespace orvanel::notes {
namespace {

namespace fs = std::filesystem;

// Version 1. Times are milliseconds since 1970 UTC; the anchor's offsets are UTF-16 units of
// the pane's text in reading order; colour and placement are the enums' values.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS notes(
  id TEXT PRIMARY KEY NOT NULL,
  book TEXT NOT NULL,
  book_title TEXT NOT NULL, book_version TEXT NOT NULL,
  book_volume TEXT NOT NULL, book_label TEXT NOT NULL,
  article INTEGER NOT NULL, page_name TEXT NOT NULL, pane INTEGER NOT NULL,
  anchor_begin INTEGER NOT NULL, anchor_end INTEGER NOT NULL,
  quote TEXT NOT NULL, quote_before TEXT NOT NULL, quote_after TEXT NOT NULL,
  colour INTEGER NOT NULL, note TEXT NOT NULL,
  created INTEGER NOT NULL, modified INTEGER NOT NULL, placement INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS notes_by_place ON notes(book, article, anchor_begin);
PRAGMA user_version = 1;
)";

constexpr std::string_view kColumns =
    "id, book, book_title, book_version, book_volume, book_label, article, page_name, pane, "
    "anchor_begin, anchor_end, quote, quote_before, quote_after, colour, note, created, "
    "modified, placement";
constexpr std::string_view kReadingOrder = " ORDER BY book, article, anchor_begin, created, id";

Note ReadNote(const Statement& s) {
    Note n;
    n.Id = s.Text(0);
    n.Book = {s.Text(2), s.Text(3), s.Text(4), s.Text(5)};
    n.Article = static_cast<std::int32_t>(s.Number(6));
    n.PageName = s.Text(7);
    n.Pane = static_cast<std::int32_t>(s.Number(8));
    n.Place = {static_cast<std::int32_t>(s.Number(9)), static_cast<std::int32_t>(s.Number(10)),
               s.Text(11), s.Text(12), s.Text(13)};
    n.Colour = static_cast<NoteColour>(std::clamp<std::int64_t>(s.Number(14), 0, kColourCount - 1));
    n.Text = s.Text(15);
    n.Created = s.Number(16);
    n.Modified = s.Number(17);
    n.State = s.Number(18) == 1 ? Placement::NotFound : Placement::Placed;
    return n;
}

void BindNote(Statement& s, const Note& n) {
    s.Bind(1, n.Id).Bind(2, n.Book.Text()).Bind(3, n.Book.Title).Bind(4, n.Book.Version);
    s.Bind(5, n.Book.Volume).Bind(6, n.Book.Label).Bind(7, n.Article).Bind(8, n.PageName);
    s.Bind(9, n.Pane).Bind(10, n.Place.Begin).Bind(11, n.Place.End).Bind(12, n.Place.Quote);
    s.Bind(13, n.Place.Before).Bind(14, n.Place.After);
    s.Bind(15, static_cast<std::int64_t>(n.Colour)).Bind(16, n.Text).Bind(17, n.Created);
    s.Bind(18, n.Modified).Bind(19, static_cast<std::int64_t>(n.State));
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The database and its -wal and -shm files renamed to FILE.damaged-DATE-TIME (-2, -3 ... when
// that is taken); the log files keep their suffix so that the copy still opens with them.
std::optional<std::string> MoveAside(const std::string& path, std::string* error) {
    std::string kept = path + ".damaged-" + Stamp();
    for (int n = 2; fs::exists(kept) || fs::exists(kept + "-wal"); ++n)
        kept = path + ".damaged-" + Stamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, kept, ec);
    if (ec) {
        *error = path + ": damaged, and it cannot be renamed: " + ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, kept + suffix, ec);
    }
    return kept;
}

enum class Opened { Ready, Damaged, Failed };

// Write-ahead log: a commit appends to the log instead of rewriting pages, so a kill during
// it leaves the last committed state readable. synchronous=FULL syncs the log at every
// commit: NORMAL would already survive a killed program, but not a power cut after the reader
// said "saved"; notes are saved one user action at a time, so the sync costs nothing noticed.
Opened Prepare(Database& db) {
    if (!db.IsOpen()) return db.LastFailureIsDamage() ? Opened::Damaged : Opened::Failed;
    const auto mode = db.QueryText("PRAGMA journal_mode=WAL");
    if (!mode) return db.LastFailureIsDamage() ? Opened::Damaged : Opened::Failed;
    if (!db.Execute("PRAGMA synchronous=FULL")) return Opened::Failed;
    // Reading the header checks it and the file's length against it (a truncated file); the
    // pages themselves are checked by Verify, after the first page is shown.
    const auto version = db.QueryNumber("PRAGMA user_version");
    if (!version) return db.LastFailureIsDamage() ? Opened::Damaged : Opened::Failed;
    if (*version == 0) {
        Transaction t(db);
        if (!t.Began() || !db.Execute(kSchema) || !t.Commit())
            return db.LastFailureIsDamage() ? Opened::Damaged : Opened::Failed;
        return Opened::Ready;
    }
    // A file of SQLite that is not ours is set aside like a damaged one.
    const auto tables = db.QueryNumber("SELECT count(*) FROM sqlite_master WHERE name='notes'");
    if (!tables) return db.LastFailureIsDamage() ? Opened::Damaged : Opened::Failed;
    return *tables == 1 ? Opened::Ready : Opened::Damaged;
}

std::string CheckReason(Database& db) {
    return db.LastError().empty() ? "not a notes database" : db.LastError();
}

// Lower-case ASCII letters; other bytes (Hebrew's UTF-8) as they are.
std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

auto Content(const Note& n) {
    return std::tie(n.Text, n.Colour, n.Book.Title, n.Book.Version, n.Book.Volume, n.Book.Label,
                    n.Article, n.PageName, n.Pane, n.Place.Begin, n.Place.End, n.Place.Quote,
                    n.Place.Before, n.Place.After, n.Created);
}

// Closes the damaged database, renames its files aside and opens a new one in its place.
std::unique_ptr<Database> StartAfresh(const std::string& path, std::unique_ptr<Database> db,
                                      std::optional<SetAside>* aside, std::string* error) {
    const std::string reason = CheckReason(*db);
    db->KeepFilesOnClose();
    db.reset();  // closed before its files are renamed
    const auto kept = MoveAside(path, error);
    if (!kept) return nullptr;
    if (aside) *aside = SetAside{path, *kept, reason};
    db = std::make_unique<Database>(path);
    if (Prepare(*db) != Opened::Ready) {
        *error = path + ": " + (db->LastError().empty() ? "cannot open it" : db->LastError());
        return nullptr;
    }
    return db;
}

}  // namespace

std::string DefaultNotesPath() {
    const fs::path tail = fs::path("orvanel") / "notes.sqlite";
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return (fs::path(x) / tail);
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;  // as the settings file's path does without HOME
    }
    return fs::path(home) / ".local" / "share" / tail;
}

std::string SetAsideMessage(const SetAside& aside) {
    return "The notes database " + aside.Damaged + " was damaged (" + aside.Reason +
           "); it was kept as " + aside.KeptAs + " and a new one started.";
}

std::unique_ptr<Store> Store::Open(const std::string& path, std::optional<SetAside>* aside,
                                   std::string* error) {
    std::error_code ec;
    if (const fs::path folder = fs::path(path).parent_path(); !folder.empty())
        fs::create_directories(folder, ec);
    auto db = std::make_unique<Database>(path);
    const Opened opened = Prepare(*db);
    if (opened == Opened::Damaged) db = StartAfresh(path, std::move(db), aside, error);
    if (opened == Opened::Failed) {
        *error = path + ": " + (db->LastError().empty() ? "cannot open it" : db->LastError());
        db.reset();
    }
    if (!db) return nullptr;
    return std::unique_ptr<Store>(new Store(path, std::move(db)));
}

bool Store::Verify(std::optional<SetAside>* aside, std::string* error) {
    const auto check = db_->QueryText("PRAGMA quick_check");
    if (check == "ok") return true;
    if (!check && !db_->LastFailureIsDamage()) {
        *error = path_ + ": " + db_->LastError();
        return false;
    }
    if (check) db_->Remember(11, *check);  // SQLITE_CORRUPT, with what quick_check found first
    auto fresh = StartAfresh(path_, std::move(db_), aside, error);
    const bool started = fresh != nullptr;
    // Without a new database the store goes on with the file that is there (the damaged one,
    // when it could not be renamed): its calls fail and say why.
    db_ = started ? std::move(fresh) : std::make_unique<Database>(path_);
    lastRemoved_.reset();
    return started;
}

bool Store::Insert(const Note& note) {
    Statement s(*db_, "INSERT INTO notes(" + std::string(kColumns) +
                          ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    BindNote(s, note);
    return s.Run();
}

// Replaces every column of the note with the same id.
bool Store::Write(const Note& note) {
    Statement s(*db_, "REPLACE INTO notes(" + std::string(kColumns) +
                          ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    BindNote(s, note);
    return s.Run();
}

bool Store::Add(Note& note) {
    if (note.Id.empty()) note.Id = NewNoteId();
    if (note.Created == 0) note.Created = NowMilliseconds();
    if (note.Modified == 0) note.Modified = note.Created;
    Transaction t(*db_);
    return t.Began() && Insert(note) && t.Commit();
}

bool Store::Edit(Note& note) {
    Transaction t(*db_);
    const std::optional<Note> stored = t.Began() ? Find(note.Id) : std::nullopt;
    if (!stored) return false;
    // Strictly later than the version it replaces, even within the same millisecond, so that
    // a merge never takes the older version for the newer.
    const std::int64_t modified = std::max(NowMilliseconds(), stored->Modified + 1);
    Statement s(*db_, "UPDATE notes SET colour = ?, note = ?, modified = ? WHERE id = ?");
    s.Bind(1, static_cast<std::int64_t>(note.Colour)).Bind(2, note.Text).Bind(3, modified);
    s.Bind(4, note.Id);
    if (!s.Run() || !t.Commit()) return false;
    note.Modified = modified;
    return true;
}

bool Store::Replace(const Note& note) {
    Transaction t(*db_);
    const std::optional<Note> stored = t.Began() ? Find(note.Id) : std::nullopt;
    if (!stored) return false;
    Note moved = *stored;
    moved.Article = note.Article;
    moved.PageName = note.PageName;
    moved.Place = note.Place;
    moved.State = note.State;
    return Write(moved) && t.Commit();
}

bool Store::Remove(std::string_view id) {
    Transaction t(*db_);
    std::optional<Note> stored = t.Began() ? Find(id) : std::nullopt;
    if (!stored) return false;
    Statement s(*db_, "DELETE FROM notes WHERE id = ?");
    s.Bind(1, id);
    if (!s.Run() || !t.Commit()) return false;
    lastRemoved_ = std::move(stored);
    return true;
}

bool Store::UndoRemove() {
    if (!lastRemoved_) return false;
    // As a merge: should the same note have come back meanwhile (an import), the newer stays.
    if (!Merge({*lastRemoved_})) return false;
    lastRemoved_.reset();
    return true;
}

std::vector<Note> Store::Query(std::string_view where, const std::vector<std::string>& args) {
    Statement s(*db_, "SELECT " + std::string(kColumns) + " FROM notes " + std::string(where));
    for (std::size_t k = 0; k < args.size(); ++k) s.Bind(static_cast<int>(k + 1), args[k]);
    std::vector<Note> notes;
    while (s.Next()) notes.push_back(ReadNote(s));
    return notes;
}

std::optional<Note> Store::Find(std::string_view id) {
    std::vector<Note> found = Query("WHERE id = ?", {std::string(id)});
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<Note> Store::ListBook(const std::string& bookKey) {
    return Query("WHERE book = ?" + std::string(kReadingOrder), {bookKey});
}

std::vector<Note> Store::ListArticle(const std::string& bookKey, std::int32_t article) {
    return Query("WHERE book = ? AND article = ?" + std::string(kReadingOrder),
                 {bookKey, std::to_string(article)});
}

std::vector<Note> Store::ListAll() {
    return Query(kReadingOrder, {});
}

std::optional<MergeCount> Store::Merge(const std::vector<Note>& incoming) {
    MergeCount count;
    Transaction t(*db_);
    if (!t.Began()) return std::nullopt;
    for (const Note& note : incoming) {
        const std::optional<Note> stored = Find(note.Id);
        if (!stored) {
            if (!Insert(note)) return std::nullopt;
            ++count.Added;
        } else if (Supersedes(note, *stored)) {
            if (!Write(note)) return std::nullopt;
            ++count.Updated;
        } else {
            ++count.Unchanged;
        }
    }
    if (!t.Commit()) return std::nullopt;
    return count;
}

std::vector<Note> FilterNotes(const std::vector<Note>& notes, std::string_view words) {
    std::vector<std::string> wanted;
    for (std::size_t at = 0; at < words.size();) {
        const std::size_t end = std::min(words.find_first_of(" \t\n", at), words.size());
        if (end > at) wanted.push_back(Folded(words.substr(at, end - at)));
        at = end + 1;
    }
    std::vector<Note> kept;
    for (const Note& n : notes) {
        const std::string text = Folded(n.Place.Quote + "\n" + n.Text);
        if (std::all_of(wanted.begin(), wanted.end(),
                        [&](const std::string& w) { return text.find(w) != std::string::npos; }))
            kept.push_back(n);
    }
    return kept;
}

bool Supersedes(const Note& a, const Note& b) {
    if (a.Modified != b.Modified) return a.Modified > b.Modified;
    return Content(a) > Content(b);
}

}  // namespace orvanel::notes
