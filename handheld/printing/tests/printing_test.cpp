#include "handheld/printing.h"
#include "handheld/roads.h"
#include "device_fixture.h"
#include "handheld/client.h"
#include "handheld/ferrant.h"
#include "platform/text.h"
#include "platform/ui/message.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace handheld;
using namespace handheld::printing;
using platform::testing::readFile;
using platform::testing::writeFile;
using platform::ui::Button;
namespace fs = std::filesystem;

TEST(DataFields, SplitAtSeparatorsOutsideQuotes)
{
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b,3", {"a", "b", "3"}},
        {"'a,b',c", {"'a,b'", "c"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"it's,x", {"it's,x"}},
        {"'x''y,z',1", {"'x''y,z'", "1"}},  // three quotes before the first comma
        {"*.TXT,*.csv", {"*.TXT", "*.csv"}},
    };
    for (const Case& c : cases) {
        FieldSplitter s(c.text, ',');
        std::vector<std::string> got;
        while (std::optional<std::string> f = s.next()) got.push_back(*f);
        EXPECT_EQ(got, c.fields) << c.text;
    }
    FieldSplitter cut("漢字漢字,b", ',');
    EXPECT_EQ(cut.next(2), "漢字");
    EXPECT_EQ(cut.next(2), "b");
}

TEST(DataFields, FieldTableTakesInputObjectsInTableOrder)
{
    using labelformat::FmtObjectEntry;
    auto entry = [](std::uint16_t source, std::uint16_t mode, std::uint16_t word6) {
        FmtObjectEntry e;
        e.kindSource = static_cast<std::uint16_t>(source | labelformat::kKindText);
        e.flags = mode;
        e.recordSize = word6;
        return e;
    };
    const std::vector<FmtObjectEntry> entries = {
        entry(labelformat::kSourceInput, 0, 0),          // 0: taken
        entry(labelformat::kSourceFixed, 0, 0),          // 1: no input
        entry(labelformat::kSourceInput, 2, 0x2000),     // 2: left out
        entry(labelformat::kSourceInput, 2, 0x0100),     // 3: taken
        entry(labelformat::kSourceInput, 4, 0x2000),     // 4: taken
        entry(labelformat::kSourceInput, 0x13, 0x2000),  // 5: mode 3: left out
        entry(labelformat::kSourceRefer, 1, 0x2000),     // 6: no input
    };
    EXPECT_EQ(handheldFieldTable(entries), (std::vector<std::size_t>{0, 3, 4}));
}

// A road that prints by writing down what it was given.
struct Printed {
    std::string format;
    std::vector<std::string> lines;
};
std::vector<Printed> g_printed;
bool recordingRoad(const Road&, RoadJob& job)
{
    Printed p{.format = job.format.baseName, .lines = {}};
    while (std::optional<std::string> line = job.lines.next()) p.lines.push_back(*line);
    g_printed.push_back(p);
    return true;
}
const Road kRecordingRoads[] = {{.printerType = 0, .name = "test", .print = recordingRoad}};

class Printing : public sim::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        g_printed.clear();
        setRoadPause([](int) {});
        setting(settings::kDataDir, "\\PALLEXOII\\DATA");
        setting(settings::kHtPrinter, "1");
    }
    fs::path data(const std::string& name) const { return device("PallexoII/DATA") / name; }
    fs::path formats(const std::string& name) const { return device("PallexoII/FJFMT") / name; }
    static std::string format(int printerType)
    {
        labelformat::FormatFile f;
        f.header.condition.printerType = static_cast<std::uint16_t>(printerType);
        return labelformat::writeFormat(f);
    }
};

TEST_F(Printing, FilesPrintInNameOrderPatternByPattern)
{
    writeFile(formats("L.FMT"), format(0));
    for (const char* n : {"B.TXT", "a.txt", "C.csv", "0.csv"})
        writeFile(data(n), std::string("_@L.FMT\r\n") + n + ",2\r\n");
    writeFile(data("skip.dat"), "_@L.FMT\n");
    DataPrinter printer(kRecordingRoads);
    const std::vector<std::string> handled = printer.scan(currentSettings());
    EXPECT_EQ(handled, (std::vector<std::string>{"a.txt", "B.TXT", "0.csv", "C.csv"}));
    ASSERT_EQ(g_printed.size(), 4u);
    EXPECT_EQ(g_printed[0].format, "L");
    EXPECT_EQ(g_printed[0].lines, std::vector<std::string>{"a.txt,2"});
    EXPECT_EQ(g_printed[3].lines, std::vector<std::string>{"C.csv,2"});
    EXPECT_EQ(filesIn(device("PallexoII/DATA")),
              (std::vector<std::string>{"0.bak", "B.bak", "C.bak", "a.bak", "skip.dat"}));
    // Nothing is left to print at the next scan.
    EXPECT_TRUE(printer.scan(currentSettings()).empty());
}

TEST_F(Printing, FilesBeingReceivedAreSkipped)
{
    writeFile(formats("L.FMT"), format(0));
    writeFile(data(".A.TXT.Xy12Ab.rzpart"), "_@L.FMT\nhalf");
    writeFile(data("A.TXT"), "_@L.FMT\nwhole");
    setting(settings::kPatterns, "*.*");
    DataPrinter printer(kRecordingRoads);
    EXPECT_EQ(printer.scan(currentSettings()), std::vector<std::string>{"A.TXT"});
    ASSERT_EQ(g_printed.size(), 1u);
    EXPECT_EQ(g_printed[0].lines, std::vector<std::string>{"whole"});
}

TEST_F(Printing, AMissingFormatAsksAndNoGivesTheFileUp)
{
    writeFile(data("A.TXT"), "note\n_@NONE.FMT\n1,2\n");
    platform::ui::ScriptedResponder boxes;
    boxes.then(Button::Yes).then(Button::No);
    DataPrinter printer(kRecordingRoads);
    printer.scan(currentSettings());
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "Brindlowエラー");
    EXPECT_EQ(boxes.shown()[0].text,
              "フォーマット(\\PALLEXOII\\FJFMT\\NONE.FMT)ロードに失敗しました。\r\n再試行しますか？");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(boxes.unexpected(), 0);
    EXPECT_TRUE(g_printed.empty());
    EXPECT_EQ(filesIn(device("PallexoII/DATA")), std::vector<std::string>{"A.bak"});
}

TEST_F(Printing, FormatNamesWithFoldersStayInTheSuitesFolder)
{
    writeFile(device("PallexoII/OTHER/F.FMT"), format(0));
    writeFile(device("secret.fmt"), format(0));
    struct Case {
        const char* header;
        bool loads;
    } cases[] = {
        {"_@\\PallexoII\\OTHER\\F.FMT", true},
        {"_@\\PALLEXOII\\other\\f.fmt", true},
        {"_@..\\secret.fmt", false},
        {"_@\\secret.fmt", false},
        {"_@\\PallexoII\\..\\secret.fmt", false},
        {"_@\\PallexoII\\OTHER\\..\\..\\secret.fmt", false},
        {"_@/PallexoII/OTHER/../../secret.fmt", false},
        {"_@C:\\secret.fmt", false},
        {"_@..", false},
    };
    DataPrinter printer(kRecordingRoads);
    for (const Case& c : cases) {
        writeFile(data("X.TXT"), std::string(c.header) + "\n");
        EXPECT_EQ(printer.printFile(data("X.TXT").string(), 1), c.loads) << c.header;
        if (!c.loads) {
            EXPECT_TRUE(printer.errorText().starts_with("フォーマット(")) << c.header;
        }
        fs::remove(data("X.bak"));
    }
}

TEST_F(Printing, TheRoadTableAnswersByPrinterType)
{
    // No printer anywhere: every road fails at once and says why.
    setting(settings::kRzIp, "0.0.0.0");
    setting(settings::kStarIp, "0.0.0.0");
    struct Case {
        int printerType;
        const char* says;
    } cases[] = {{0, "オープン失敗  コード："}, {1, "フォーマットマクロ(\\PallexoII\\T.mac)送信に失敗しました。"},
                 {3, "Starプリンタのアドレスが正しくありません。"}};
    DataPrinter printer;
    for (const Case& c : cases) {
        writeFile(formats("T.FMT"), format(c.printerType));
        writeFile(data("T.TXT"), "_@T.FMT\n1,1\n");
        EXPECT_FALSE(printer.printFile(data("T.TXT").string(), 1));
        EXPECT_TRUE(printer.errorText().starts_with(c.says)) << printer.errorText();
        EXPECT_TRUE(fs::exists(data("T.TXT")));
    }
    // A type without a road fails with a text of its own, not the last one.
    writeFile(formats("T.FMT"), format(2));
    EXPECT_FALSE(printer.printFile(data("T.TXT").string(), 1));
    EXPECT_TRUE(printer.errorText().starts_with("フォーマットのプリンタ種別(2)は")) << printer.errorText();
    // The head density follows the printer type.
    writeFile(formats("T.FMT"), format(1));
    printer.printFile(data("T.TXT").string(), 1);
    EXPECT_FALSE(printer.loaded());
    DataPrinter recording(kRecordingRoads);
    writeFile(formats("T.FMT"), format(0));
    ASSERT_TRUE(recording.printFile(data("T.TXT").string(), 1));
    EXPECT_EQ(recording.loaded()->headDensity, 80);
    EXPECT_EQ(recording.loaded()->path, "\\PALLEXOII\\FJFMT\\T.FMT");
}

TEST_F(Printing, AFileThatCannotBeOpenedSaysSo)
{
    DataPrinter printer(kRecordingRoads);
    EXPECT_FALSE(printer.printFile(data("NONE.TXT").string(), 1));
    EXPECT_EQ(printer.errorText(), "\"" + data("NONE.TXT").string() + "\"ファイルオーペン（読み込み）に失敗しました。");
}

void setWritten(const fs::path& p, int y, int mo, int d, int h, int mi)
{
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_isdst = -1;
    const time_t when = ::mktime(&t);
    timespec times[2] = {{.tv_sec = when, .tv_nsec = 0}, {.tv_sec = when, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

TEST_F(Printing, CleanUpRemovesBakFilesOfEarlierDays)
{
    struct File {
        const char* name;
        int day, hour, minute;
        bool stays;
    } files[] = {
        {"yesterday.bak", 28, 23, 59, false}, {"early.BAK", 29, 0, 10, false},  // today before 00:30, the limit at
                                                                                // 10:30
        {"today.bak", 29, 0, 45, true},       {"morning.bak", 29, 9, 0, true}, {"old.TXT", 1, 0, 0, true},
    };
    for (const File& f : files) {
        writeFile(data(f.name), "x");
        setWritten(data(f.name), 2026, 12, f.day, f.hour, f.minute);
    }
    platform::FixedClock clock(platform::makeLocalTime(2026, 12, 29, 10, 30, 15));
    EXPECT_EQ(cleanUp(currentSettings(), clock), 2);
    for (const File& f : files) EXPECT_EQ(fs::exists(data(f.name)), f.stays) << f.name;
}

TEST_F(Printing, CleanUpRunsAtTheFirstTickAndEveryTwelveHours)
{
    platform::FixedClock clock(platform::makeLocalTime(2026, 12, 29, 10, 0, 0));
    CleanupSchedule schedule(clock);
    writeFile(data("a.bak"), "x");
    setWritten(data("a.bak"), 2026, 12, 1, 0, 0);
    EXPECT_TRUE(schedule.tick(currentSettings()));
    EXPECT_FALSE(fs::exists(data("a.bak")));
    clock.set(platform::makeLocalTime(2026, 12, 29, 21, 59, 59));
    EXPECT_FALSE(schedule.tick(currentSettings()));
    clock.set(platform::makeLocalTime(2026, 12, 29, 22, 0, 0));
    EXPECT_TRUE(schedule.tick(currentSettings()));
    // Across the month's end as well.
    clock.set(platform::makeLocalTime(2027, 1, 1, 9, 0, 0));
    EXPECT_TRUE(schedule.tick(currentSettings()));
    EXPECT_FALSE(schedule.tick(currentSettings()));
}

TEST_F(Printing, APushedFormatAndDataFileAreFoundLoadedAndGivenUp)
{
    // The data folder is the push folder: files being received there carry
    // temporary names that the scan skips.
    setting(settings::kDataDir, "\\PALLEXOII\\FJFMT");
    writeFile(pc() / "LABEL.FMT", format(3));
    writeFile(pc() / "A.TXT", "_@LABEL.FMT\r\n'x,y',2\r\n");
    client::forgetPeer();
    ASSERT_EQ(FRN_StartServer(nullptr), 1);
    EXPECT_EQ(sim::push(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), "DGSF", "LABEL.FMT").status,
              "OK");
    EXPECT_EQ(sim::push(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), "DDBS", "A.TXT").status, "OK");
    EXPECT_EQ(FRN_StopServer(), 1);
    EXPECT_EQ(readFile(formats("LABEL.FMT")), format(3));

    platform::ui::ScriptedResponder boxes;
    boxes.then(Button::No);
    DataPrinter printer;
    EXPECT_EQ(printer.scan(currentSettings()), std::vector<std::string>{"A.TXT"});
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The line's first field is its copy count, 'x,y' reads as none.
    EXPECT_TRUE(boxes.shown()[0].text.starts_with("印刷するラベルがデータファイルにありませんでした。"))
        << boxes.shown()[0].text;
    EXPECT_EQ(filesIn(device("PallexoII/FJFMT")), (std::vector<std::string>{"A.bak", "LABEL.FMT"}));
}

}  // namespace
