/*
 * Checks the functions that deal with the desktop: password, file and folder prompts, message and
 * wait windows, dialog fields, the headers of .dbs files, system facts, logging and the language
 * menu. Scripted prompts and boxes take the user's place; prompts are answered in the order the
 * test queued them, and both record what was shown. The .dbs tests write a small file, load its
 * header and then read the column list through the same descriptor.
 */
#include "platform/test_cases.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "platform/ui/prompt.h"
#include "platform/ui/wait_window.h"
#include "support.h"

#include <unistd.h>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <cstring>

using platform::testing::writeFile;
using platform::ui::ScriptedPrompts;
using platform::ui::ScriptedResponder;

namespace {

class Desktop : public yvtest::SettingsFixture {
protected:
    ScriptedResponder boxes;
    ScriptedPrompts prompts;
};

TEST_F(Desktop, PasswordCheck)
{
    // Each call uses up one answer, in this order; std::nullopt is a cancelled prompt. The last
    // answer is needed because the user is asked even when the password is empty, so four prompts
    // are shown.
    prompts.then(std::string("731")).then(std::string("000")).then(std::nullopt).then(std::string(""));
    EXPECT_EQ(CheckPasswordFnBL(nullptr, "731", "label.fmt"), 1);
    EXPECT_EQ(CheckPasswordFnBL(nullptr, "731", nullptr), 0);
    EXPECT_EQ(CheckPasswordFnBL(nullptr, "731", nullptr), 0);  // cancelled
    EXPECT_EQ(CheckPasswordFnBL(nullptr, "", nullptr), 1);
    ASSERT_EQ(prompts.shown().size(), 4u);
    EXPECT_EQ(prompts.shown()[0].kind, platform::ui::PromptKind::Password);
    EXPECT_NE(prompts.shown()[0].label.find("label.fmt"), std::string::npos);
    EXPECT_EQ(prompts.unexpected(), 0);
}

TEST_F(Desktop, PasswordSetFitsTheTwentyByteField)
{
    char field[20];
    std::memset(field, 'x', sizeof field);
    // Twenty letters leave no room for the NUL in the 20-byte field, so the first try shows a box
    // and changes nothing. "secret" is then stored with NULs to the end of the field, which
    // overwrites all the old bytes. The cancelled third try keeps it.
    prompts.then(std::string(20, 'a')).then(std::string("secret")).then(std::nullopt);
    EXPECT_EQ(SetPasswordFnBL(nullptr, field), 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(field[0], 'x');
    EXPECT_EQ(SetPasswordFnBL(nullptr, field), 1);
    EXPECT_EQ(std::string(field, 20), std::string("secret") + std::string(14, '\0'));
    EXPECT_EQ(SetPasswordFnBL(nullptr, field), 0);
    EXPECT_STREQ(field, "secret");
}

TEST_F(Desktop, FileDialogsByTextNumber)
{
    char buffer[256] = "";
    // A path that fits, a cancel, and 300 characters for a 256-byte buffer. The last two give -1
    // and leave the buffer as it was.
    prompts.then(std::string("/srv/formats/label.fmt")).then(std::nullopt).then(std::string(300, 'p'));
    EXPECT_EQ(GetFileNameFnSW(buffer, 38004, 0), 0);
    EXPECT_STREQ(buffer, "/srv/formats/label.fmt");
    EXPECT_EQ(prompts.shown()[0].title, "フォーマットを開く");
    EXPECT_EQ(prompts.shown()[0].filter, "ラベルフォーマット (*.fmt *.FMT);;すべてのファイル (*)");
    EXPECT_EQ(GetFileNameSFnSW(buffer, 38005, 0), -1);
    EXPECT_EQ(prompts.shown()[1].kind, platform::ui::PromptKind::SaveFile);
    EXPECT_EQ(prompts.shown()[1].initial, "/srv/formats/label.fmt");
    EXPECT_EQ(GetFileNameFnSW(buffer, 38004, 0), -1);  // does not fit the buffer
    EXPECT_STREQ(buffer, "/srv/formats/label.fmt");
}

TEST_F(Desktop, FolderChoiceEndsInASeparator)
{
    char buffer[260] = "";
    prompts.then(std::string("/srv/data")).then(std::nullopt);
    EXPECT_NE(GetDirNameFnSW(buffer), 0);
    EXPECT_STREQ(buffer, "/srv/data/");
    EXPECT_EQ(GetDirNameFnSW(buffer), 0);
}

TEST_F(Desktop, WaitWindowOpensAndCloses)
{
    QWidget owner;
    YvHwnd w = ShowWaitMessageFnH(&owner, "\x88\xF3\x8D\xFC\x92\x86");  // 印刷中
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(platform::ui::waitWindowText(static_cast<QWidget*>(w)), "印刷中");
    EXPECT_EQ(ShowWaitMessageFnH(&owner, nullptr), nullptr);
}

TEST_F(Desktop, AboutAndDatabaseErrors)
{
    ShowAboutMessageFnV(nullptr, 30060);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Marquill ラベル発行システム\nVersion 4.3");
    EXPECT_EQ(ShowODBCErrorFnBL(), 0);  // no bridge in this program
}

TEST_F(Desktop, LengthsInTenthsOfAMillimetre)
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    platform::ui::setControlId(edit, 7);
    SetDlgItemMmFnV(&dialog, 7, 123);
    EXPECT_EQ(edit->text(), QStringLiteral("12.3"));
    // The whole part of -0.5 is 0, which has no sign of its own, so the minus must not get lost.
    SetDlgItemMmFnV(&dialog, 7, -5);
    EXPECT_EQ(edit->text(), QStringLiteral("-0.5"));
    edit->setText("12.34");
    // One decimal is kept and the rest cut, so 12.34 gives 123; two decimals give 1234. The
    // arguments 1 and 999 are the least and greatest answers: below, 5000 would be 50000 and gives
    // 9999, and -2 would be -20 and gives 1.
    EXPECT_EQ(GetDlgItemMmFnSW(&dialog, 7, 1, 999), 123);
    EXPECT_EQ(GetDlgItemMmExFnSW(&dialog, 7, 0, 9999, 2), 1234);
    edit->setText("5000");
    EXPECT_EQ(GetDlgItemMmFnSW(&dialog, 7, 0, 9999), 9999);
    edit->setText("-2");
    EXPECT_EQ(GetDlgItemMmFnSW(&dialog, 7, 1, 999), 1);
    SetDlgItemMmExFnV(&dialog, 7, 1234, 2);
    EXPECT_EQ(edit->text(), QStringLiteral("12.34"));
    // 2.25 is exact in binary, and the tie rounds to the even digit, which gives 2.2.
    SetDlgItemFloatFnV(&dialog, 7, "%.1f", 2.25f);
    EXPECT_EQ(edit->text(), QStringLiteral("2.2"));
    SetDlgItemFloatFnV(&dialog, 7, "%s%s", 1.5f);  // not a float format: refused
    EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
    EXPECT_FLOAT_EQ(GetDlgItemFloatFnFL(&dialog, 7), 1.5f);
    SetDlgItemDoubleFnV(&dialog, 7, 0.1);
    EXPECT_DOUBLE_EQ(GetDlgItemDoubleFnDB(&dialog, 7), 0.1);
}

TEST_F(Desktop, ComboBoxFromNumberedTexts)
{
    QDialog dialog;
    auto* combo = new QComboBox(&dialog);
    platform::ui::setControlId(combo, 9);
    InitCombineBoxFnV(&dialog, nullptr, 9, 40015, 2);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("ファイルの書き込みに失敗しました。"));
}

// Builds a header with the letter D, the version digit and the column count in byte 92. Version 3
// takes 2272 bytes, the older form 360. The count is stored as one byte, so 251 keeps its bits
// even where char is signed.
std::string dbsHeader(int columns, char version = '3')
{
    std::string h(version == '3' ? 2272 : 360, '\0');
    h[0] = 'D';
    h[1] = version;
    h[92] = static_cast<char>(columns);
    return h;
}

TEST_F(Desktop, DbsHeaderAndColumns)
{
    // One column record is 656 bytes, with its name at offset 12. The rest is zero, which also
    // ends the name.
    std::string column(656, '\0');
    column[0] = 1;
    std::memcpy(&column[12], "code", 4);
    writeFile(dir / "t.dbs", dbsHeader(2) + column + column + "row");
    std::vector<unsigned char> header(2272, 0xEE);
    YvHFILE fd = LoadDbsInfoFnHF((dir / "t.dbs").c_str(), header.data(), 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(header[0], 'D');
    // Loading the header leaves the file position at the header's end, where the column records
    // start. LoadDbsListFnV reads on from there, so nothing may move the position between the two
    // calls.
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 2272);
    std::vector<char> columns(2 * 656);
    LoadDbsListFnV(fd, header.data(), columns.data());
    EXPECT_STREQ(&columns[656 + 12], "code");
    CloseFileFnB(fd);

    writeFile(dir / "old.dbs", dbsHeader(1, '2') + column);
    fd = LoadDbsInfoFnHF((dir / "old.dbs").c_str(), header.data(), 2);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 360);
    EXPECT_EQ(header[400], 0);  // beyond the old header: cleared
    CloseFileFnB(fd);
}

TEST_F(Desktop, DamagedDbsFilesAreRefused)
{
    std::vector<unsigned char> header(2272);
    writeFile(dir / "bad.dbs", "XX" + std::string(3000, '\0'));
    EXPECT_EQ(LoadDbsInfoFnHF((dir / "bad.dbs").c_str(), header.data(), 0), -1);
    writeFile(dir / "short.dbs", dbsHeader(1).substr(0, 100));
    EXPECT_EQ(LoadDbsInfoFnHF((dir / "short.dbs").c_str(), header.data(), 0), -1);
    writeFile(dir / "many.dbs", dbsHeader(251));
    EXPECT_EQ(LoadDbsInfoFnHF((dir / "many.dbs").c_str(), header.data(), 0), -1);
    // The three damaged files fail without a box, while a file that is not there shows one. This
    // check has to come first, since the boxes are counted from the start of the test.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(LoadDbsInfoFnHF((dir / "none.dbs").c_str(), header.data(), 0), -1);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(Desktop, FontSettingsLandWhereThePrintEngineReadsTheCharset)
{
    std::vector<unsigned char> header(2272, 0);
    YvLogFont font{};
    font.charSet = 128;
    std::strcpy(font.faceName, "Gothic");
    SetDBSFontFnV(&font, header.data());
    // The font starts at 2122 - 23 = 2099 in the header. Its charset is 23 bytes in, and its face
    // name 28 bytes in, at 2127.
    EXPECT_EQ(header[2122], 128);
    EXPECT_STREQ(reinterpret_cast<char*>(&header[2122 - 23 + 28]), "Gothic");
}

TEST(System, FactsAndSizes)
{
    EXPECT_EQ(IsWindowsNTFnB(), 1);
    EXPECT_EQ(GetSystemTypeFnUB(), 7);
    // The value is divided by 1024 while it is at least that large, fractions dropped, and the
    // answer is the number of divisions: 1536 becomes 1 with answer 1. The result replaces the
    // value passed in.
    std::uint32_t size = 1023;
    EXPECT_EQ(ConvMemSizeFnI(&size), 0);
    EXPECT_EQ(size, 1023u);
    size = 1536;
    EXPECT_EQ(ConvMemSizeFnI(&size), 1);
    EXPECT_EQ(size, 1u);
    size = 2560u * 1024;  // 2.5 MB: whole megabytes
    EXPECT_EQ(ConvMemSizeFnI(&size), 2);
    EXPECT_EQ(size, 2u);
    size = 0xFFFFFFFFu;
    EXPECT_EQ(ConvMemSizeFnI(&size), 3);
    EXPECT_EQ(size, 3u);
}

// A program's trace lines are its trace log's alone: without the trace
// library (as in this test, which has none beside it) they never reach
// standard error, where the debugger output goes; a test that catches
// that output reads them, with what the program sends the debugger itself.
TEST(System, LogWithoutTheTraceLibraryStaysOffStandardError)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LogFnV("IF", "%s %d", "DLL FEED", 3), 0);
    // Read as a format, "% s" would be a conversion and would fetch an argument that was not
    // passed.
    EXPECT_EQ(LogTextFnV("PL", "100% sure"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    std::string debug;
    yvlib::setDebugSink([&](std::string_view s) { debug += s; });
    LogFnV("IF", "%s %d", "DLL FEED", 3);
    LogTextFnV("PL", "100% sure");  // a text is never a format
    OutputDebugStringEx("step %d\n", 2);
    // The sink refers to the local string, so it has to be taken out before that string is gone;
    // no fixture does it here.
    yvlib::setDebugSink({});
    EXPECT_EQ(debug, "[IF] DLL FEED 3\n[PL] 100% sure\nstep 2\n");
    EXPECT_EQ(printd("%d", 1), 1);
}

TEST(Language, TheInstallationsLanguageOnly)
{
    QMenu menu;
    InitialLangMenuFnV(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    // The menu holds a single language, so it stays checked after the switch.
    SwitchLanguageFnV(&menu, 0);
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    YvLogFont font;
    EXPECT_EQ(GetLangLogFontFnB(&font, 1), 1);
    EXPECT_EQ(font.charSet, 128);
    EXPECT_NE(GetLangFontFnH(), nullptr);
}

}  // namespace
