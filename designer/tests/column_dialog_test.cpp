// The column list of an input's database link, from the input dialog of a
// new text: table files read from their header (made here by the table-file
// library), the bridge's columns of real tables on SQLite and PostgreSQL
// against their catalogs, the refusals of unreadable files, and the link an
// empty one gets from the file the user picks.
#include "column_dialog.h"
#include "designer/column_list.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "items_table.h"
#include "platform/test_cases.h"
#include "platform/text.h"

#include "dbbridge/dbs_file.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

namespace dbs = dbbridge::dbs;
using app::kIdCancel;
using app::kIdOk;

// Takes the name out of the listed line itself, so the cases follow whatever text that line
// carries.
std::string recordNumberName()
{
    return platform::text::utf8(parseColumnLine(recordNumberLine()).name);
}

// A line to choose in the column list and what the new text must take from it: the type bits, the
// length and the column name as parameter.
struct ColumnCase {
    const char* name;
    std::string choose;  // the line chosen (its beginning)
    // The type bits within the entry's flags: 0 for a column listed with R, 0x40 for D and 0x20
    // for K. For QTY the flags become 0x80 | 0x40 | 1 | 0x10 = 0xD1.
    std::uint16_t charType;
    std::uint16_t length;
    std::string parameter;
};
WMS_CASE_PRINTS_NAME(ColumnCase)

class ColumnOfATableFile : public ::testing::TestWithParam<ColumnCase> {};

// Runs the whole chain of dialogs: the command for a new text opens the string dialog, its button
// 19306 the input dialog, and button 19408 there the column list. OK in each hands the choice back
// up until the object is stored.
TEST_P(ColumnOfATableFile, GivesNameWidthAndType)
{
    const ColumnCase& c = GetParam();
    ObjectDialogEnv env;
    makeTable(env.dir / "ITEMS.DBS");
    Spec spec;
    spec.links = {(env.dir / "ITEMS.DBS").string()};
    env.open(spec);
    // The scripts must be in place before the command is given, since the dialogs run, one inside
    // the other, during that call.
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, 19306}, {Act::Press, kIdOk}}};
    env.runner.scripts["DIALOG_INPUT"] = {{{Act::Press, 19402}, {Act::Press, 19408}, {Act::Press, kIdOk}}};
    env.runner.scripts["DIALOG_DATANAME"] = {{{Act::Choose, app::kIdColumnRows, c.choose}, {Act::Press, kIdOk}}};
    env.frame.FmtCommandFnV(2451);
    ASSERT_EQ(env.doc().count(), 1u);
    const auto& e = env.doc().entries()[0];
    EXPECT_EQ(e.kindSource, 0x21);
    // Printed, the column's type, database link 1 followed (a new object's).
    EXPECT_EQ(e.flags, 0x80 | c.charType | 1 | 0x10);
    // The length is the column's width as listed, 5 for "QTY [5B,D".
    EXPECT_EQ(e.dataLength, c.length);
    // The parameter is stored behind the fixed part of the text record, in code page 932 and
    // closed by a zero byte. The cases hold it as UTF-8, hence the conversion.
    EXPECT_EQ(env.record(0),
              textRecord({.face = kFace, .length = c.length}) + platform::text::cp932(c.parameter) + '\0');
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnOfATableFile,
                         ::testing::Values(ColumnCase{"Alphanumeric", "CODE [8B,R", 0, 8, "CODE"},
                                           ColumnCase{"Numeric", "QTY [5B,D", 0x40, 5, "QTY"},
                                           ColumnCase{"DoubleByte", "NAME [20B,K", 0x20, 20, "NAME"},
                                           ColumnCase{"RecordNumber", recordNumberName() + " [6B,D", 0x40, 6,
                                                      recordNumberName()}),
                         platform::testing::CaseName());

TEST(ColumnList, ListsTheRecordNumberAndEveryColumnAndPreselectsTheParameter)
{
    ObjectDialogEnv env;
    makeTable(env.dir / "ITEMS.DBS");
    Spec spec;
    spec.links = {(env.dir / "ITEMS.DBS").string()};
    env.open(spec);
    const ColumnListing listing = GetColumnListFnSW(labelformat::decodeLink(env.doc().header().links[0]), false);
    ASSERT_FALSE(listing.failed);
    // The record number's line and the table's three columns.
    ASSERT_EQ(listing.lines.size(), 4u);
    EXPECT_EQ(listing.lines[0], recordNumberLine());
    // Only the name, the width and the type letter are compared; whatever follows them in the line
    // is left open.
    EXPECT_EQ(listing.lines[1].substr(0, 10), "CODE [8B,R");
    EXPECT_EQ(listing.lines[2].substr(0, 9), "QTY [5B,D");
    EXPECT_EQ(listing.lines[3].substr(0, 11), "NAME [20B,K");

    // A runner that shows nothing: it notes which row is current when the dialog would open, then
    // rejects it. The start value -2 differs from Qt's -1 for no current row, so a dialog that
    // never ran can be told from one without a preselection.
    struct Probe : app::DialogRunner {
        int row = -2;
        int exec(QDialog& d) override
        {
            row = qobject_cast<QListWidget*>(ui::dialogItem(&d, app::kIdColumnRows))->currentRow();
            return QDialog::Rejected;
        }
    } probe;
    app::ColumnChoice choice;
    EXPECT_FALSE(app::runColumnDialog(nullptr, probe, env.frame.workspace(), env.messages, 1, "QTY", false, choice));
    // QTY is the second column, and the record number's line comes before the columns, which makes
    // it row 2.
    EXPECT_EQ(probe.row, 2);
}

struct RefusalCase {
    const char* name;
    std::string bytes;  // the table file
    std::uint16_t message;
    bool withPath;
};
WMS_CASE_PRINTS_NAME(RefusalCase)

class UnreadableTable : public ::testing::TestWithParam<RefusalCase> {};

// Each case starts from a good table and damages it in one way, so the message can be put down to
// that damage.
TEST_P(UnreadableTable, ShowsItsMessageAndListsNothing)
{
    const RefusalCase& c = GetParam();
    ObjectDialogEnv env;
    fs::path path = env.dir / "ITEMS.DBS";
    makeTable(path);
    std::string bytes = platform::testing::readFile(path);
    // The case's text is a keyword and not the file's content: "v2" changes the second byte,
    // "short" drops the last byte so that the file no longer has the size its header gives, and
    // "text" replaces everything.
    if (c.bytes == "v2") bytes[1] = '2';
    if (c.bytes == "short") bytes.resize(bytes.size() - 1);
    if (c.bytes == "text") bytes = "not a table";
    platform::testing::writeFile(path, bytes);
    Spec spec;
    spec.links = {path.string()};
    env.open(spec);
    // Opening the format may leave messages of its own; with the list emptied, the check below
    // sees only what the column dialog reports.
    env.messages.errors.clear();
    app::ColumnChoice choice;
    EXPECT_FALSE(app::runColumnDialog(nullptr, env.runner, env.frame.workspace(), env.messages, 1, "", false, choice));
    // Exactly one message, so a refused file is not reported a second time on the way out.
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{c.message});
    EXPECT_TRUE(env.runner.run.empty()) << "no list is shown";
}

INSTANTIATE_TEST_SUITE_P(Columns, UnreadableTable,
                         ::testing::Values(RefusalCase{"VersionTwo", "v2", 40294, false},
                                           RefusalCase{"SizeFieldDisagrees", "short", 40018, true},
                                           RefusalCase{"NoTableFile", "text", 40018, true}),
                         platform::testing::CaseName());

// The link an empty one gets stays set, the format marked changed, even
// when the input dialog is then cancelled.
TEST(ColumnList, EmptyLinkTakesTheChosenTableFile)
{
    ObjectDialogEnv env;
    makeTable(env.dir / "ITEMS.DBS");
    // The answers to the file choice and to the question are laid down in advance, because both
    // come up while the command runs.
    env.runner.files = {(env.dir / "ITEMS.DBS").string()};
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, 19306}, {Act::Press, kIdCancel}}};
    // Button 19403 selects the second link, which is still empty here. The column list is
    // accepted, but the input dialog and the string dialog around it are cancelled.
    env.runner.scripts["DIALOG_INPUT"] = {{{Act::Press, 19403}, {Act::Press, 19408}, {Act::Press, kIdCancel}}};
    env.runner.scripts["DIALOG_DATANAME"] = {{{Act::Choose, app::kIdColumnRows, "QTY"}, {Act::Press, kIdOk}}};
    env.messages.answers = {6};
    // The mark is cleared here so that finding it set at the end can only come from the command.
    env.doc().SetChangedFnV(false);
    env.frame.FmtCommandFnV(2451);
    EXPECT_EQ(env.messages.asked, std::vector<std::uint16_t>{50001});
    // Cancelling keeps the text from being created, so the link is all that remains of the
    // command.
    EXPECT_EQ(env.doc().count(), 0u);
    EXPECT_EQ(labelformat::decodeLink(env.doc().header().links[1]).text, (env.dir / "ITEMS.DBS").string());
    EXPECT_TRUE(env.doc().changed());
}

// Columns of a real table through the bridge, against the database's own
// catalog; the password of the link is in no answer file left behind.
class OdbcColumns : public ::testing::TestWithParam<platform::testing::Dialect> {};

// Makes a small table in the database under test and compares the listing with the names the
// catalog gives, instead of with a fixed list.
TEST_P(OdbcColumns, FollowTheCatalog)
{
    ObjectDialogEnv env;
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
    if (GetParam() == platform::testing::Dialect::SQLite) {
        db = platform::testing::TestDatabase::sqlite(root);
    } else {
        std::string reason;
        db = platform::testing::TestDatabase::postgres(root, &reason);
        if (!db) {
            // Without a PostgreSQL server the case is skipped with its reason, unless the run
            // demands one; then it fails, so that a missing server cannot pass unnoticed.
            if (platform::testing::TestDatabase::postgresRequired()) FAIL() << reason;
            GTEST_SKIP() << reason;
        }
    }
    db->exec("CREATE TABLE t_label (code VARCHAR(8), qty INTEGER, item_name VARCHAR(20))");
    // Both queries sort by the column's position in the table, which lets the loop below compare
    // by index.
    const auto catalog = db->dialect() == platform::testing::Dialect::SQLite
                             ? db->query("SELECT name FROM pragma_table_info('t_label') ORDER BY cid")
                             : db->query(
                                   "SELECT column_name FROM information_schema.columns WHERE table_name = 't_label' "
                                   "ORDER BY ordinal_position");
    // The link's text names the data source in brackets, followed by the table.
    const labelformat::DatabaseLink link{"[" + db->dsn() + "] t_label", "", ""};
    // Counted after the database is made and right before the listing, so that only files left by
    // the listing itself change the number.
    const auto before = std::distance(fs::directory_iterator(GetTempPathFnPUB()), fs::directory_iterator());
    const ColumnListing listing = GetColumnListFnSW(link, false);
    ASSERT_FALSE(listing.failed) << listing.bridgeError;
    EXPECT_EQ(std::distance(fs::directory_iterator(GetTempPathFnPUB()), fs::directory_iterator()), before)
        << "the answer file is deleted";
    // One line more than the catalog has columns, for the record number in front. Catalog entry i
    // is therefore line i + 1.
    ASSERT_EQ(listing.lines.size(), catalog.size() + 1);
    EXPECT_EQ(listing.lines[0], recordNumberLine());
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const ColumnLine line = parseColumnLine(listing.lines[i + 1]);
        // Letter case is ignored, and the width need only be positive here; the exact width is
        // checked for one column below.
        EXPECT_TRUE(platform::text::equalsNoCase(line.name, catalog[i][0])) << listing.lines[i + 1];
        EXPECT_GT(line.width, 0) << listing.lines[i + 1];
    }
    EXPECT_EQ(parseColumnLine(listing.lines[1]).width, 8);
}

INSTANTIATE_TEST_SUITE_P(Bridge, OdbcColumns,
                         ::testing::Values(platform::testing::Dialect::SQLite, platform::testing::Dialect::PostgreSQL),
                         [](const auto& info) {
                             return std::string(info.param == platform::testing::Dialect::SQLite ? "SQLite"
                                                                                                 : "PostgreSQL");
                         });

// A double quote in a link's texts would shift the bridge's arguments: the
// list is refused before the bridge is asked.
TEST(OdbcColumnsRefused, QuoteInTheLink)
{
    // The quote stands in the password, so the text of the refusal must name the reason without
    // repeating the value that caused it.
    const ColumnListing listing = GetColumnListFnSW({"[wms] t_label", "user", "pa\"ss"}, false);
    EXPECT_TRUE(listing.failed);
    EXPECT_NE(listing.bridgeError.find("double quote"), std::string::npos);
    EXPECT_EQ(listing.bridgeError.find("pa\"ss"), std::string::npos) << "the password is never shown";
}

}  // namespace
}  // namespace designer::testing

namespace designer::testing {
namespace {

// ITEMS2.DBS: CODE 8 and NAME 20 (alphanumeric), NAME linked to the NAME
// of LINKED.DBS, 40 bytes double-byte.
void makeLinkedTables(const fs::path& dir)
{
    // Column offsets and row length must agree: CODE takes bytes 0 to 7 and NAME 40 bytes from 8
    // on, together 48.
    dbs::DbsHeader linkedHeader;
    linkedHeader.rowLength = 48;
    linkedHeader.columnCount = 2;
    linkedHeader.setTableName("t_names");
    // ASSERT_TRUE leaves the function with a plain return, which is why this helper returns void.
    ASSERT_TRUE(dbs::DbsFile::create(dir / "LINKED.DBS", linkedHeader,
                                     {column("CODE", 8, 0, 0), column("NAME", 40, 8, dbs::kColumnDoubleByte)}));
    // The column has a width of its own, 20, and also names the file and the column it is linked
    // to. The two widths differ, 20 against 40, so a test can tell which of them was taken.
    dbs::DbsColumn name = column("NAME", 20, 8, dbs::kColumnLinked);
    dbs::setField(name.linkPath, dbs::kPathField, (dir / "LINKED.DBS").string());
    dbs::setField(name.linkColumn, dbs::kNameField, "NAME");
    dbs::DbsHeader h;
    // CODE with 8 bytes and NAME with its own 20; the width of the linked column does not count
    // towards this row.
    h.rowLength = 28;
    h.columnCount = 2;
    h.setTableName("t_items");
    ASSERT_TRUE(dbs::DbsFile::create(dir / "ITEMS2.DBS", h, {column("CODE", 8, 0, 0), name}));
}

// A parameter typed by hand, the number of presses of the follow-link box, and the length, type
// and follow flag the stored object must end up with.
struct FollowCase {
    const char* name;
    std::string parameter;
    int presses;  // of the follow-link box, which a new object starts checked
    std::uint16_t length;
    std::uint16_t charType;  // -1 as 0xFFFF: the new object's
    bool followed;
};
WMS_CASE_PRINTS_NAME(FollowCase)

class FollowLinkBox : public ::testing::TestWithParam<FollowCase> {};

// Here the column name is typed and not chosen from the list, so the length and the type can only
// come from the lookup that a press of the box sets off.
TEST_P(FollowLinkBox, LooksTheColumnUpAgain)
{
    const FollowCase& c = GetParam();
    ObjectDialogEnv env;
    makeLinkedTables(env.dir.path());
    Spec spec;
    spec.links = {(env.dir / "ITEMS2.DBS").string()};
    env.open(spec);
    // The order matters: the source, the name and the length are set before the box is pressed.
    // The length 7 matches neither width of NAME, so it remains only if no column was found.
    Script input{{Act::Press, 19402}, {Act::Text, 19406, c.parameter}, {Act::Text, 19407, "7"}};
    // One press leaves the box unchecked, two leave it checked again after a second lookup.
    for (int i = 0; i < c.presses; ++i) input.push_back({Act::Press, app::kIdInputFollow});
    input.push_back({Act::Press, kIdOk});
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, 19306}, {Act::Press, kIdOk}}};
    env.runner.scripts["DIALOG_INPUT"] = {input};
    env.frame.FmtCommandFnV(2451);
    ASSERT_EQ(env.doc().count(), 1u);
    const auto& e = env.doc().entries()[0];
    // 0x60 covers the two type bits, 0x20 and 0x40. For an unknown column they must stay as a new
    // object has them.
    const std::uint16_t charType = c.charType == 0xFFFF ? (newEntryFlags() & 0x60) : c.charType;
    // Followed again, NAME gives 0x80 | 0x20 | 1 | 0x10 = 0xB1; unfollowed it gives 0x80 | 1 =
    // 0x81.
    EXPECT_EQ(e.flags, 0x80 | charType | 1 | (c.followed ? 0x10 : 0));
    EXPECT_EQ(e.dataLength, c.length);
}

// NAME unfollowed takes 20 bytes and type 0 from ITEMS2.DBS; followed again it takes 40 bytes and
// the double-byte type from LINKED.DBS. NOPE is in neither table, so the typed 7 stays, while the
// box itself is still switched off.
INSTANTIATE_TEST_SUITE_P(Columns, FollowLinkBox,
                         ::testing::Values(FollowCase{"UnfollowedGivesTheTablesOwnColumn", "NAME", 1, 20, 0, false},
                                           FollowCase{"FollowedAgainGivesTheLinkedColumn", "NAME", 2, 40, 0x20, true},
                                           FollowCase{"UnknownNameKeepsTheLength", "NOPE", 1, 7, 0xFFFF, false}),
                         platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing
