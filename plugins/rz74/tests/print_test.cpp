// Each build prints a label with a Code 128 and a QR Code to the test's
// printer, which rebuilds it from what it was sent: the rebuilt label
// equals the drawn one dot for dot and both symbols decode with zbarimg and
// ZXingReader. A counter change goes as bands, a label with ten changed
// places whole, an unchanged one as the one-band transfer; mirror flags
// mirror what the printer gets; printer errors, pauses and peel mode end
// as the printer says.
#include "canvas.h"
#include "decode.h"
#include "fixture.h"

#include "printengine/protocols/rz74/frame.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/message.h"

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace rz74::testing {
namespace {

namespace gdi = platform::gdi;
namespace proto = printengine::protocols::rz74;

// A 40 x 30 mm label: width and rows in dots of the build.
Canvas fixtureLabel(bool wide, const std::string& counter)
{
    // The wide builds put 24 dots on a millimetre and the others 12, so the same 40 x 30 mm label
    // is 960 x 720 or 480 x 360 dots. Positions and module sizes take the same factor, which keeps
    // both symbols at one printed size.
    const int scale = wide ? 2 : 1;
    Canvas c(480 * scale, 360 * scale);
    c.symbol(BARCODE_CODE128, "LOT-" + counter, 20 * scale, 20 * scale, 2 * scale);
    c.symbol(BARCODE_QRCODE, "PALLET-0042", 260 * scale, 150 * scale, 8 * scale);
    return c;
}

// The rebuilt label as the drawn rows: same size, same bytes.
std::vector<std::uint8_t> rebuiltRows(const proto::LabelImage& im)
{
    return im.bits;
}

// What the printer should hold of a drawn label (head protection is off,
// see the fixture).
std::vector<std::uint8_t> sentForm(const Canvas& c, bool)
{
    return c.bits;
}

// Where two labels first differ, for the failure message.
std::string firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            std::size_t rowBytes)
{
    // Walks the common length only, so vectors of unequal size can be compared. With rows of 60
    // bytes, index 125 is reported as row 2 byte 5. The sizes are mentioned only when the common
    // part is equal.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "row " + std::to_string(i / rowBytes) + " byte " + std::to_string(i % rowBytes) + ": " +
                   std::to_string(a[i]) + " vs " + std::to_string(b[i]);
    return a.size() == b.size() ? "none" : "sizes differ";
}

// Every test runs once for each build. The responder is a member and so exists before SetUp loads
// the plug-in.
class Printing : public ::testing::TestWithParam<BuildRow> {
protected:
    void SetUp() override { plugin = std::make_unique<PlugIn>(GetParam()); }
    // One label printed and finished.
    void print(Job& job, const Canvas& label, std::uint32_t copies = 1)
    {
        // A failed ASSERT leaves this helper only. The calling test goes on and its later checks
        // report as well.
        const Bitmap b(label.bitmap());
        ASSERT_EQ(plugin->e.YvPrPrintOneLabel(1, copies, b.get(), &job.info), 0)
            << plugin->e.YvPrGetPrintError(1, nullptr, 0);
        std::int32_t remaining = 0;
        int result = 0;
        // Results 0 and 2 both mean keep polling, and any other value ends the loop. Starting at 0
        // makes sure of a first poll, and 50 polls is the limit, so a job that does not finish
        // fails below instead of hanging the run.
        for (int i = 0; i < 50 && (result == 0 || result == 2); ++i)
            result = plugin->e.YvPrIsPrintFinished(1, &remaining, 0, 0);
        EXPECT_EQ(result, 1) << "error " << plugin->e.YvPrGetPrintError(1, nullptr, 0) << " after "
                             << plugin->printer.letters().size() << " requests, the last "
                             << (plugin->printer.letters().empty() ? "" : plugin->printer.letters().back());
        EXPECT_EQ(remaining, 0);
    }
    int count(const std::string& letters) const
    {
        int n = 0;
        for (const std::string& l : plugin->printer.letters()) n += l == letters;
        return n;
    }
    Job job() { return Job(400, 300); }
    std::unique_ptr<PlugIn> plugin;
    platform::ui::ScriptedResponder boxes;
};

TEST_P(Printing, TheLabelArrivesDotForDotAndItsSymbolsDecode)
{
    Job j(400, 300);
    ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0) << plugin->e.YvPrGetPrintError(1, nullptr, 0);
    // Job gives typeFlags the default 0. The bit is looked for after YvPrInitPrinter, which gets
    // the record by pointer.
    EXPECT_EQ(j.typeFlags & 1u, 1u) << "history control is on by default";
    const Canvas label = fixtureLabel(GetParam().wide, "4711");
    print(j, label, 3);
    const proto::LabelImage got = plugin->printer.label();
    ASSERT_EQ(got.width, label.width);
    ASSERT_EQ(got.height, label.height);
    const std::vector<std::uint8_t> expected = sentForm(label, GetParam().wide);
    EXPECT_TRUE(rebuiltRows(got) == expected) << firstDifference(got.bits, expected, label.rowBytes);
    // Rounds up, as the last block may be partly filled: with 100 rows to a block, 360 rows would
    // give (360 + 99) / 100 = 4 requests.
    EXPECT_EQ(count("DTI"), (label.height + plugin->head().rowsPerBlock - 1) / plugin->head().rowsPerBlock);
    // The copies passed to print come back as four digits at the model's position 33 of the body,
    // here 3 as 0003.
    EXPECT_EQ(plugin->printer.lastBody().substr(std::size_t(plugin->head().at(33)), 4), "0003");
    expectReadable(got, plugin->root, {"LOT-4711", "PALLET-0042"});
}

TEST_P(Printing, OnTheFineHeadProtectionDotsOnlyLightenInk)
{
    if (!GetParam().wide) GTEST_SKIP() << "the 12 dot/mm head needs no protection";
    const std::string ini = plugin->readIni();
    // Replaces whatever stands before [System Data] with a [Maintenance] section of the test's own
    // and keeps the rest. It has to be done before YvPrInitPrinter below. Without a [System Data]
    // section substr would throw.
    plugin->writeIni("[Maintenance]\nRZ7_SW_TUNE=1 40 0\n" + ini.substr(ini.find("[System Data]")));
    Job j = job();
    ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0);
    const Canvas label = fixtureLabel(true, "4711");
    print(j, label);
    const proto::LabelImage got = plugin->printer.label();
    ASSERT_EQ(got.bits.size(), label.bits.size());
    std::size_t lightened = 0;
    for (std::size_t i = 0; i < got.bits.size(); ++i) {
        // A set bit is paper and a clear bit is ink. For a drawn byte 0xF0, a received 0xF4
        // passes, since the AND gives 0xF0 again, and counts one lightened dot. A received 0xE0
        // fails, as paper has become ink.
        EXPECT_EQ(got.bits[i] & label.bits[i], label.bits[i]) << "paper became ink at byte " << i;
        lightened += std::size_t(__builtin_popcount(unsigned(got.bits[i] ^ label.bits[i])));
    }
    EXPECT_GT(lightened, 0u) << "the symbols' long runs of dots are broken up";
}

TEST_P(Printing, ACounterChangeGoesAsBandsAndAnUnchangedLabelAsOneSmallBand)
{
    Job j = job();
    ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0);
    print(j, fixtureLabel(GetParam().wide, "4711"));
    // Forgets the first print's requests, so that the counts below belong to the second print
    // alone.
    plugin->printer.clearRequests();
    const Canvas next = fixtureLabel(GetParam().wide, "4712");
    print(j, next);
    if (!GetParam().wide) {
        // (On the fine head the protection dots may move all over the label.)
        EXPECT_EQ(count("DTI"), 0);
        EXPECT_GE(count("DSS"), 1);
        EXPECT_LE(count("DSS"), 9);
    }
    EXPECT_TRUE(rebuiltRows(plugin->printer.label()) == sentForm(next, GetParam().wide));
    plugin->printer.clearRequests();
    print(j, next);
    EXPECT_EQ(count("DSS"), 1);
    EXPECT_EQ(count("DBI"), 1);
    const auto requests = plugin->printer.requests();
    // Indexed from the end: the DSS has to be the last but one request and the DBI the last. This
    // holds only while the polling in print adds no request of its own to the list.
    const std::string dss = requests[requests.size() - 2].fields;
    EXPECT_EQ(dss.substr(0, 6), "11" + proto::digits(plugin->head().headWidth - 16, 4));
    EXPECT_EQ(requests.back().fields.size(), 4u + 2);
    EXPECT_TRUE(rebuiltRows(plugin->printer.label()) == sentForm(next, GetParam().wide));
}

TEST_P(Printing, TenChangedPlacesSendTheWholeImage)
{
    Job j = job();
    ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0);
    Canvas label = fixtureLabel(GetParam().wide, "4711");
    print(j, label);
    plugin->printer.clearRequests();
    for (int k = 0; k < 10; ++k)
        for (int d = 0; d < 4; ++d) label.ink(8 + d, 8 + k * (label.height - 16) / 10);
    // Ten marks of four dots at x 8 to 11, left of the Code 128, which begins at x 20 or further
    // right. On 360 rows they lie at rows 8, 42, 76, 111 and so on to 317, far enough apart to
    // count as separate places.
    print(j, label);
    EXPECT_GT(count("DTI"), 0);
    EXPECT_EQ(count("DSS"), 0);
    EXPECT_TRUE(rebuiltRows(plugin->printer.label()) == sentForm(label, GetParam().wide));
}

TEST_P(Printing, MirrorFlagsMirrorWhatThePrinterGets)
{
    const Canvas label = fixtureLabel(GetParam().wide, "4711");
    // Bit 0 mirrors left to right and bit 1 top to bottom, so 3 does both.
    for (std::uint32_t flags : {1u, 2u, 3u}) {
        SCOPED_TRACE(flags);
        Job j(400, 300, flags);
        ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0);
        print(j, label);
        Canvas expected(label.width, label.height);
        for (int y = 0; y < label.height; ++y)
            for (int x = 0; x < label.width; ++x) {
                // The leftmost dot is the highest bit and ink is a clear bit. For x = 10 that is
                // byte 1 of the row with mask 0x20. On 480 dots a mirrored x of 10 lands on 469.
                const bool ink =
                    !(label.bits[std::size_t(y) * label.rowBytes + std::size_t(x / 8)] & (0x80 >> (x % 8)));
                const int tx = (flags & 1) ? label.width - 1 - x : x, ty = (flags & 2) ? label.height - 1 - y : y;
                if (ink) expected.ink(tx, ty);
            }
        EXPECT_TRUE(rebuiltRows(plugin->printer.label()) == sentForm(expected, GetParam().wide));
        // The next label, the same drawn label under the same flags, is unchanged.
        plugin->printer.clearRequests();
        print(j, label);
        EXPECT_EQ(count("DSS"), 1);
        EXPECT_TRUE(rebuiltRows(plugin->printer.label()) == sentForm(expected, GetParam().wide));
        // Each round opens the printer with a job of its own flags, so the round before has to
        // close it.
        plugin->e.YvPrClosePrinter(0);
    }
}

TEST_P(Printing, AWiderLabelIsRefusedWithoutTraffic)
{
    Job j(GetParam().wide ? 1121 : 1281, 300);
    // The width does not stop the opening; the refusal is expected from YvPrPrintOneLabel. The
    // bitmap is the usual 40 mm one, so it must come from the size in the job's format header.
    ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0);
    plugin->printer.clearRequests();
    j.info.errorBoxFlag = 0;
    const Bitmap b(fixtureLabel(GetParam().wide, "1").bitmap());
    EXPECT_EQ(plugin->e.YvPrPrintOneLabel(1, 1, b.get(), &j.info), -1);
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), 40019u);
    EXPECT_TRUE(plugin->printer.letters().empty());
}

TEST_P(Printing, APrinterErrorStopsTheJob)
{
    Job j = job();
    j.info.errorBoxFlag = 0;
    ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0);
    // Set after the opening, so that it is the print call that meets the error. PSP has to be the
    // last request and no image data may have gone out.
    plugin->printer.change([](PrinterState& s) { s.printError = 12; });
    const Bitmap b(fixtureLabel(GetParam().wide, "1").bitmap());
    EXPECT_EQ(plugin->e.YvPrPrintOneLabel(1, 1, b.get(), &j.info), -1);
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), 12u);
    EXPECT_EQ(plugin->printer.letters().back(), "PSP");
    EXPECT_EQ(count("DTI"), 0);
}

struct Pause {
    const char* name;
    int code;
    int result;
};
WMS_CASE_PRINTS_NAME(Pause)

TEST_P(Printing, PausesAndReportedErrorsEndThePolling)
{
    // The code is what the printer reports and the result what the polling returns. Each of the
    // three print calls itself still succeeds, and one job serves all rounds, so an earlier pause
    // or error must not block the next label.
    const Pause pauses[] = {{"OnThisSide", 998, -4}, {"OnThePrinter", 999, -3}, {"PrinterError", 21, -1}};
    Job j = job();
    ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0);
    for (const Pause& p : pauses) {
        SCOPED_TRACE(p.name);
        plugin->printer.change([&](PrinterState& s) { s.reportCode = p.code; });
        if (p.code == 999) boxes.then(platform::ui::Button::Ok);
        const Bitmap b(fixtureLabel(GetParam().wide, p.name).bitmap());
        ASSERT_EQ(plugin->e.YvPrPrintOneLabel(1, 1, b.get(), &j.info), 0);
        std::int32_t remaining = 0;
        // Starts at 2, one of the two values that keep the loop going, so there is at least one
        // poll.
        int result = 2;
        for (int i = 0; i < 50 && (result == 0 || result == 2); ++i)
            result = plugin->e.YvPrIsPrintFinished(1, &remaining, 0, 0);
        EXPECT_EQ(result, p.result);
        const std::uint32_t error = plugin->e.YvPrGetPrintError(1, nullptr, 0);
        // A pause on the printer is told by the result -3 and a box and leaves no error number,
        // while the other two codes are the error number themselves.
        EXPECT_EQ(error, p.code == 999 ? 0u : std::uint32_t(p.code));
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("ＲＺ側で発行が一時停止されました。"), std::string::npos);
}

TEST_P(Printing, InPeelModeALabelNotTakenIsReported)
{
    Job j = job();
    j.condition.option = 0x10;
    ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0);
    plugin->printer.change([](PrinterState& s) { s.reports = false; });
    const Bitmap b(fixtureLabel(GetParam().wide, "1").bitmap());
    ASSERT_EQ(plugin->e.YvPrPrintOneLabel(1, 2, b.get(), &j.info), 0);
    std::int32_t remaining = 0;
    // One poll is enough here. With no report from the printer both copies still count as
    // remaining.
    EXPECT_EQ(plugin->e.YvPrIsPrintFinished(1, &remaining, 0, 0), -2);
    EXPECT_EQ(remaining, 2);
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), 60315u);
    // The peel sensor above parameter 14 (75) refuses the next job.
    plugin->printer.change([](PrinterState& s) { s.peel = 80; });
    EXPECT_EQ(plugin->e.YvPrIsPrintReady(0, 1), 0);
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), 40365u);
    // The sensor still reads 80. Only the second argument differs from the refused call, so it
    // decides whether the sensor matters.
    EXPECT_EQ(plugin->e.YvPrIsPrintReady(0, 0), 1);
}

TEST_P(Printing, FeedSendsTheBodyWithOneCopyAndWaitsForItsReport)
{
    Job j = job();
    ASSERT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), 0);
    EXPECT_EQ(plugin->e.YvPrFeedLabel(1, &j.info), 1);
    EXPECT_EQ(count("FES"), 1);
    EXPECT_EQ(plugin->printer.lastBody().substr(std::size_t(plugin->head().at(33)), 4), "0001");
    // Changes two characters of the printer's answer to FES, so that the same call now fails. The
    // error is then fetched twice, first as a number without a buffer and then with its text.
    plugin->printer.setReplyByte("FES", 16, '1');
    plugin->printer.setReplyByte("FES", 18, '4');
    EXPECT_EQ(plugin->e.YvPrFeedLabel(1, &j.info), 0);
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), 60301u);
    char text[256];
    plugin->e.YvPrGetPrintError(1, text, sizeof text);
    EXPECT_NE(std::string(text).find("No.040"), std::string::npos);
}

TEST_P(Printing, AnotherModelAnsweringIsNamed)
{
    // The printer answers as the other head: a 24 dot/mm build meets a header of the 12 dot model,
    // and the other way round. The box has to name the model that answered, not the one of the
    // build.
    plugin->printer.change([&](PrinterState& s) { s.header = GetParam().wide ? "74200" : "7F200"; });
    boxes.then(platform::ui::Button::Ok);
    Job j = job();
    j.info.errorBoxFlag = 0;
    EXPECT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), -1);
    ASSERT_GE(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find(GetParam().wide ? "RZ74S(12dot)" : "RZ74S(24dot)"), std::string::npos)
        << boxes.shown()[0].text;
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), 60678u);
}

INSTANTIATE_TEST_SUITE_P(Rz74, Printing, ::testing::ValuesIn(builds()), platform::testing::CaseName());

}  // namespace
}  // namespace rz74::testing
