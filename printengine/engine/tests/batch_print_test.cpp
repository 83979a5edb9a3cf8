// The batch road end to end: a format whose Code 128 shows global counter
// 1 and whose QR Code shows format counter 1, printed through the test
// plug-in, which keeps every label it was sent as a PBM; zbarimg (and for
// every tenth label ZXingReader) reads the numbers back. The numbers must
// run on without a repeat or a gap: over 1 000 rows, with two programs
// printing jobs at once, and with a send that fails part way.
#include "batch_fixture.h"
#include "dbs_fixture.h"

#include "draw/symbols.h"
#include "support.h"
#include "symbol_testing.h"
#include "ui/print_window.h"

#include "platform/testing.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;
using draw::barcode::testing::runTool;

constexpr std::int32_t kFirstGlobal = 1, kFirstFormat = 5001;

// An object of the label that shows object number source's value.
lt::Object showing(lt::Object o, std::uint16_t source)
{
    o.kindSource = lt::ks(o.kindSource & 0x1F, 0x40);
    lt::put16(o.record, 64, source);
    lt::put16(o.record, 66, 1);
    return o;
}

// The two numbers a label carries.
struct Numbers {
    std::vector<long> global, format;
};

class BatchRoad : public BatchTest {
protected:
    // The symbol maker lies beside the drawing library.
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        BatchTest::SetUp();
        ini("[Global Counter]\r\nCounter1=" + std::to_string(kFirstGlobal) + " 1 1 999999\r\n");
        lt::Spec spec;
        spec.objects = {named("ITEM", 6), counter(0, 6), counter(2, 6), showing(barcodeObject(8, 60, 40, 6, 250), 2),
                        showing(symbolObject(20, 100, 250, 6), 3)};
        spec.sheetWidth = 600;
        spec.sheetHeight = 500;
        spec.printerType = 259;
        spec.counter1 = kFirstFormat;
        platform::testing::writeFile(formatPath(), lt::build(spec));
        ASSERT_EQ(YvSetFmtDbs(formatPath().string().c_str(), 0), 0);
        printTo(259);
        // A thousand labels, each waiting one poll of a printer that has
        // them at once, would wait a hundred seconds for nothing.
        setPollPeriodOverride(1);
    }
    void TearDown() override
    {
        setPollPeriodOverride(0);
        BatchTest::TearDown();
    }
    void keepLabelsIn(const fs::path& folder) { ::setenv("YVPR_TEST_BITMAPS", folder.c_str(), 1); }
    // One job of count rows, numbered from first.
    int job(int first, int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string record = "I" + std::to_string(first + i);
            if (YvSetPrintData(record.c_str(), i == 0 ? -1 : 0) != 0) return -1;
        }
        return YvPrintLabel();
    }
    static std::vector<fs::path> labelFiles(const fs::path& folder)
    {
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(folder)) files.push_back(f.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // What zbarimg reads, file by file in the order given.
    static Numbers read(const std::vector<fs::path>& files)
    {
        Numbers n;
        constexpr std::size_t kPerRun = 100;
        for (std::size_t from = 0; from < files.size(); from += kPerRun) {
            std::vector<std::string> args{"-q"};
            for (std::size_t i = from; i < std::min(files.size(), from + kPerRun); ++i) args.push_back(files[i]);
            std::istringstream lines(runTool("zbarimg", args).out);
            for (std::string line; std::getline(lines, line);) {
                const std::size_t colon = line.find(':');
                if (colon == std::string::npos) continue;
                const std::string kind = line.substr(0, colon);
                const long value = std::atol(line.c_str() + colon + 1);
                if (kind == "CODE-128") n.global.push_back(value);
                if (kind == "QR-Code") n.format.push_back(value);
            }
        }
        return n;
    }
    // Every tenth label read by ZXingReader as well, one symbology at a
    // time from a PNG that ImageMagick makes of the kept label: the Code 128
    // from the label's top, where it stands alone.
    static void crossCheck(const std::vector<fs::path>& files, const Numbers& n)
    {
        for (std::size_t i = 0; i < files.size() && i < n.global.size() && i < n.format.size(); i += 10) {
            const std::string whole = files[i].string() + ".png", top = files[i].string() + ".top.png";
            ASSERT_EQ(runTool("convert", {files[i].string(), whole}).exitCode, 0);
            ASSERT_EQ(
                runTool("convert", {files[i].string(), "-gravity", "North", "-crop", "100%x40%+0+0", "+repage", top})
                    .exitCode,
                0);
            EXPECT_EQ(zxingAs("Code128", top), number(n.global[i])) << files[i];
            EXPECT_EQ(zxingAs("QRCode", whole), number(n.format[i])) << files[i];
        }
    }
    static std::string number(long v)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%06ld", v);
        return text;
    }
    static std::string zxingAs(const std::string& format, const std::string& png)
    {
        std::istringstream lines(runTool("ZXingReader", {"-format", format, png}).out);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t open = line.find('"'), close = line.rfind('"');
            if (line.rfind("Text:", 0) == 0 && open != close) return line.substr(open + 1, close - open - 1);
        }
        return {};
    }
    static std::vector<long> run(long first, std::size_t count)
    {
        std::vector<long> v(count);
        std::iota(v.begin(), v.end(), first);
        return v;
    }
    std::int32_t formatCounterInFile() const
    {
        return static_cast<std::int32_t>(lt::get32(platform::testing::readFile(formatPath()), 40));
    }
};

TEST_F(BatchRoad, AThousandRowsPrintAThousandNumbersOneAfterTheOther)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const fs::path kept = dir / "kept";
    keepLabelsIn(kept);
    ASSERT_EQ(job(1, 1000), 0);
    const auto files = labelFiles(kept);
    ASSERT_EQ(files.size(), 1000u);
    const Numbers n = read(files);
    EXPECT_EQ(n.global, run(kFirstGlobal, 1000));
    EXPECT_EQ(n.format, run(kFirstFormat, 1000));
    crossCheck(files, n);
    EXPECT_EQ(globalCounter(), std::to_string(kFirstGlobal + 1000) + " 1 1 999999");
    EXPECT_EQ(formatCounterInFile(), kFirstFormat + 1000);
}

TEST_F(BatchRoad, ASendFailingAtLabel400GoesOnThereWithoutALabelTwice)
{
    const fs::path kept = dir / "kept";
    keepLabelsIn(kept);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(YvSetPrintData(("I" + std::to_string(i)).c_str(), i ? 0 : -1), 0);
    const std::string rows = platform::testing::readFile(batchPath());
    script("1 send@400 60401\n");
    boxes.then(platform::ui::Button::Cancel);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_EQ(labelFiles(kept).size(), 399u);
    script("");
    EXPECT_EQ(YvPrintLabel(), 0);
    const auto files = labelFiles(kept);
    ASSERT_EQ(files.size(), 1000u);
    const Numbers n = read(files);
    EXPECT_EQ(n.global, run(kFirstGlobal, 1000));
    EXPECT_EQ(n.format, run(kFirstFormat, 1000));
    EXPECT_EQ(platform::testing::readFile(batchPath()), rows) << "printing changes no row";
    EXPECT_EQ(globalCounter(), std::to_string(kFirstGlobal + 1000) + " 1 1 999999");
    EXPECT_EQ(formatCounterInFile(), kFirstFormat + 1000);
}

// Two programs each printing ten jobs of fifty rows of the same format at
// the same time: together their labels carry every number once.
TEST_F(BatchRoad, TwoProgramsPrintingAtOnceShareTheNumbersWithoutARepeatOrAGap)
{
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            keepLabelsIn(dir / ("kept" + std::to_string(p)));
            int failed = 0;
            for (int j = 0; j < 10; ++j) {
                const int r = job(p * 1000 + j * 50, 50);
                failed += r != 0;
                // What went wrong goes where the test's output shows it.
                if (r != 0) {
                    for (const auto& box : boxes.shown())
                        std::fprintf(stderr, "job %d: %s | %s\n", j, box.title.c_str(), box.text.c_str());
                }
            }
            std::fflush(nullptr);
            ::_exit(failed);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "jobs failed: " << WEXITSTATUS(status);
    }
    std::vector<long> global, format;
    for (int p = 0; p < 2; ++p) {
        const auto files = labelFiles(dir / ("kept" + std::to_string(p)));
        EXPECT_EQ(files.size(), 500u);
        const Numbers n = read(files);
        EXPECT_TRUE(std::is_sorted(n.global.begin(), n.global.end())) << "each program's numbers rise";
        global.insert(global.end(), n.global.begin(), n.global.end());
        format.insert(format.end(), n.format.begin(), n.format.end());
    }
    std::sort(global.begin(), global.end());
    std::sort(format.begin(), format.end());
    EXPECT_EQ(global, run(kFirstGlobal, 1000));
    EXPECT_EQ(format, run(kFirstFormat, 1000));
    EXPECT_EQ(globalCounter(), std::to_string(kFirstGlobal + 1000) + " 1 1 999999");
    EXPECT_EQ(formatCounterInFile(), kFirstFormat + 1000);
}

// A database whose records name two formats, one showing the record's code
// as a Code 128, the other as a QR Code: each label carries its record's
// code in its own format's symbol, and a record without a format prints
// with the database's.
TEST_F(BatchRoad, DatabaseRecordsPrintEachWithTheFormatItNames)
{
    const auto write = [&](const char* file, lt::Object symbol) {
        lt::Spec spec;
        spec.objects = {named("CODE", 6), showing(symbol, 1)};
        spec.sheetWidth = 600;
        spec.sheetHeight = 500;
        spec.printerType = 259;
        platform::testing::writeFile(dir / file, lt::build(spec));
        return (dir / file).string();
    };
    const std::string linear = write("linear.fmt", barcodeObject(8, 60, 40, 6, 250));
    const std::string square = write("square.fmt", symbolObject(20, 100, 100, 6));
    makeDbs(dir / "items.dbs", {.columns = {{"CODE", 6}}, .header = [&](dbbridge::dbs::DbsHeader& h) {
                                    dbbridge::dbs::setField(h.formatPath, dbbridge::dbs::kPathField, linear);
                                }});
    ASSERT_EQ(YvSetFmtDbs((dir / "items.dbs").string().c_str(), 0), 0);
    printTo(259);
    const fs::path kept = dir / "kept";
    keepLabelsIn(kept);
    ASSERT_EQ(YvSetPrintData(("111111," + linear).c_str(), -1), 0);
    ASSERT_EQ(YvSetPrintData(("222222," + square).c_str(), 0), 0);
    ASSERT_EQ(YvSetPrintData("333333,", 0), 0);
    ASSERT_EQ(YvPrintLabel(), 0);
    const auto files = labelFiles(kept);
    ASSERT_EQ(files.size(), 3u);
    const Numbers first = read({files[0]}), second = read({files[1]}), third = read({files[2]});
    EXPECT_EQ(first.global, std::vector<long>{111111});
    EXPECT_EQ(first.format, std::vector<long>{});
    EXPECT_EQ(second.global, std::vector<long>{});
    EXPECT_EQ(second.format, std::vector<long>{222222});
    EXPECT_EQ(third.global, std::vector<long>{333333});
    EXPECT_EQ(third.format, std::vector<long>{});
}

}  // namespace
}  // namespace printengine::testing
