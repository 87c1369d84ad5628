// The reader's command line, read before Qt starts: what each argument list asks for.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "shell/CommandLine.h"

namespace orvanel::platform::qt {
namespace {

using Action = ReaderCommandLine::Action;

// One row of the table: the arguments after the program's name and what parsing them must give.
// The action is checked for every row; the book and today are checked for Run rows alone. The text
// is matched as a piece contained in the result's text, never as the whole of it.
struct Case {
    const char* name;
    QStringList args;  // after the program's name
    Action action;
    const char* book;  // the volume chosen ("" for the built-in one); for Run only
    // The rows give this for both "/TODAY" and "/today", so either spelling must set it without
    // changing the action or the book.
    bool today;
    const char* text;  // a piece of the help, version or error text
};

// Qt's own options are part of the table. "-platform offscreen" must take its value, so "e.orv"
// and not "offscreen" is the book, while "-style" with nothing after it is an error. Help is
// chosen even when a file comes before it.
const Case kCases[] = {
    {"nothing", {}, Action::Run, "", false, ""},
    {"plain file", {"a.orv"}, Action::Run, "a.orv", false, ""},
    {"book option", {"--book", "b.orv"}, Action::Run, "b.orv", false, ""},
    {"book option with equals", {"--book=c.orv"}, Action::Run, "c.orv", false, ""},
    {"file that looks like an option after --", {"--", "-x.orv"}, Action::Run, "-x.orv", false, ""},
    {"today is accepted and changes nothing", {"/TODAY"}, Action::Run, "", true, ""},
    {"today beside a file", {"/today", "d.orv"}, Action::Run, "d.orv", true, ""},
    {"Qt's platform option with its value",
     {"-platform", "offscreen", "e.orv"},
     Action::Run,
     "e.orv",
     false,
     ""},
    {"Qt's style option, two dashes and equals", {"--style=fusion"}, Action::Run, "", false, ""},
    {"Qt's flag without value", {"-reverse", "f.orv"}, Action::Run, "f.orv", false, ""},
    {"help", {"--help"}, Action::Help, "", false, "--book <FILE>"},
    {"help short", {"-h"}, Action::Help, "", false, "Usage: orvanel [options] [FILE]"},
    {"help wins over a file", {"g.orv", "--help"}, Action::Help, "", false, "Usage: orvanel"},
    {"version", {"--version"}, Action::Version, "", false, "orvanel 1."},
    {"version short", {"-v"}, Action::Version, "", false, "orvanel 1."},
    {"unknown option", {"--frob"}, Action::Error, "", false, "Unknown option 'frob'"},
    {"unknown single-dash word", {"-frob"}, Action::Error, "", false, "Unknown option 'frob'"},
    {"book without its file", {"--book"}, Action::Error, "", false, "Missing value after '--book'"},
    {"Qt's option without its value",
     {"-style"},
     Action::Error,
     "",
     false,
     "Missing value after '-style'"},
    {"two files", {"a.orv", "b.orv"}, Action::Error, "", false, "one volume, not several"},
    {"book and a file",
     {"--book", "a.orv", "b.orv"},
     Action::Error,
     "",
     false,
     "one volume, not several"},
    {"book twice",
     {"--book", "a.orv", "--book", "b.orv"},
     Action::Error,
     "",
     false,
     "one volume, not several"},
    {"empty file name", {""}, Action::Error, "", false, "file name is empty"},
    {"empty book", {"--book", ""}, Action::Error, "", false, "file name is empty"},
};

TEST(ReaderCommandLine, EachCase) {
    // Set before any parse, so the Version rows find a version in the text.
    QCoreApplication::setApplicationVersion(ORVANEL_VERSION);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ReaderCommandLine r =
            ParseReaderCommandLine(QStringList{"/usr/bin/orvanel"} + c.args);
        EXPECT_EQ(r.action, c.action);
        EXPECT_TRUE(r.text.contains(c.text)) << r.text.toStdString();
        // Book and today carry no expectation for help, version or error, so they are compared
        // only when the row expects Run.
        if (c.action == Action::Run) {
            EXPECT_EQ(r.bookPath, c.book);
            EXPECT_EQ(r.today, c.today);
        }
        // An error names the program and shows how to call it.
        if (c.action == Action::Error) {
            EXPECT_TRUE(r.text.startsWith("orvanel: ")) << r.text.toStdString();
            EXPECT_TRUE(r.text.contains("Usage: orvanel [options] [FILE]"));
        }
    }
}

}  // namespace
}  // namespace orvanel::platform::qt
