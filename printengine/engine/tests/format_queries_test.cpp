// What the loaded format tells its callers (size, header and buffers,
// referred names), and the bitmap print that lets the format go.
#include "job_fixture.h"
#include "label_objects.h"
#include "repeat_fixture.h"

#include "format_queries.h"

#include "platform/test_cases.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <sstream>
#include <vector>

namespace printengine::testing {
namespace {

// A keyed-in text whose field name fills all 32 bytes of its place.
lt::Object longNamed()
{
    lt::Object o = textObject(kKeyedIn, 10, 10, 8, "");
    const std::string name(32, 'N');
    // Copied without a terminator, so whoever reads the name has to stop after 32 bytes by itself.
    std::memcpy(o.record.data() + 128, name.data(), name.size());
    return o;
}

// Objects 2 to 6 are the repeated block: two keyed-in texts, a fixed text,
// a keyed-in barcode and the long-named text; a keyed-in text before and
// one after the block do not count.
class ReferredNames : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // Within the block CODE, the double-byte name and the long name count, which makes three.
        // The fixed text and the barcode do not, although they lie between the first and last
        // object of the repeat.
        load({textObject(kKeyedIn, 10, 10, 8, "BEFORE"), textObject(kKeyedIn, 10, 10, 8, "CODE"),
              textObject(kKeyedIn, 10, 10, 8, platform::text::cp932("品名")), textObject(kFixed, 10, 10, 8, "FIXED"),
              barcodeObject(4, 10, 10, 8), longNamed(), textObject(kKeyedIn, 10, 10, 8, "AFTER"),
              repeatObject(2, 6, 1)});
    }
};

struct NameCase {
    const char* name;
    // Counts from 0 among the block's keyed-in texts, not among the format's objects.
    std::int32_t index;
    std::int32_t result;
    std::string copied;  // bytes the buffer receives, terminator included when there is one
};
WMS_CASE_PRINTS_NAME(NameCase)

const NameCase kNameCases[] = {
    {"the_first_keyed_in_text_of_the_block", 0, 0, std::string("CODE", 5)},
    {"a_double_byte_name", 1, 0, platform::text::cp932("品名") + std::string(1, '\0')},
    {"a_name_of_32_bytes_without_terminator", 2, 0, std::string(32, 'N')},
    {"an_index_equal_to_the_count", 3, -1, ""},
    {"a_negative_index", -1, -1, ""},
};

class ReferredNameCases : public ReferredNames, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ReferredNameCases, CountTheBlocksKeyedInTexts)
{
    const NameCase& c = GetParam();
    std::array<char, 40> buffer;
    // The filler shows how far the engine wrote. With 40 bytes there is still a filler byte to
    // look at behind a name of 32, and for a refused index the very first byte has to be
    // untouched.
    buffer.fill('#');
    std::uint16_t count = 99;
    EXPECT_EQ(YvGetReferredName(c.index, buffer.data(), &count), c.result);
    // The count is given even when the index is refused, so a caller can ask for it with any
    // index.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(buffer.data(), c.copied.size()), c.copied);
    EXPECT_EQ(buffer[c.copied.size()], '#') << "nothing written past the name";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferredNameCases, ::testing::ValuesIn(kNameCases), platform::testing::CaseName{});

TEST_F(JobTest, AFormatWithoutARepeatObjectHasNoReferredNames)
{
    load({textObject(kKeyedIn, 10, 10, 8, "CODE")});
    char buffer[32];
    // Starts at 7 to show that the call sets it to 0 and does not merely leave it alone.
    std::uint16_t count = 7;
    EXPECT_EQ(YvGetReferredName(0, buffer, &count), -1);
    EXPECT_EQ(count, 0);
}

TEST_F(JobTest, FormatSizeIsTheLoadedLabelsInTenthsOfAMillimetre)
{
    // Without a format the sizes are set to 0; the -1 would remain if the call returned early.
    std::int16_t width = -1, height = -1;
    YvGetFormatSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    load({textObject(kKeyedIn, 10, 10, 8, "CODE")});
    YvGetFormatSize(&width, &height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 40);
    // A caller may pass null for both sizes; the call just has to come back.
    YvGetFormatSize(nullptr, nullptr);
}

// The caller's buffers: room for tableRoom entries and dataRoom bytes, each
// followed by guard bytes the engine must leave alone.
struct StructCase {
    const char* name;
    // Counted in entries of 16 bytes, whereas dataRoom counts bytes.
    std::uint16_t tableRoom;
    std::uint32_t dataRoom;
};
WMS_CASE_PRINTS_NAME(StructCase)

const StructCase kStructCases[] = {
    {"less_room_than_the_format_takes_what_fits", 2, 8},
    {"more_room_than_the_format_is_cleared_past_it", 6, 900},
    {"no_room_takes_only_the_header", 0, 0},
};

class InsertLabelStruct : public JobTest, public ::testing::WithParamInterface<StructCase> {};

TEST_P(InsertLabelStruct, FillsWhatTheCallerHasRoomFor)
{
    const StructCase& c = GetParam();
    load({textObject(kKeyedIn, 10, 10, 8, "CODE"), boxObject(10, 10, 50, 20), textObject(kFixed, 10, 10, 8, "X")});
    const labelformat::FormatFile& f = state().format.file;
    // These bounds keep the cases true to their names: 8 bytes are less than the format's data and
    // 900 are more.
    ASSERT_GT(f.data.size(), 8u);
    ASSERT_LT(f.data.size(), 900u);

    constexpr std::size_t kGuard = 16;
    // Filled with 0xEE so that the three outcomes differ: copied bytes, bytes cleared to 0, and
    // guard bytes left alone.
    std::vector<unsigned char> header(1024, 0), table(c.tableRoom * 16u + kGuard, 0xEE),
        data(c.dataRoom + kGuard, 0xEE);
    // The caller states its room in the header it passes in, the entries at byte 2 and the data
    // bytes at 32. The call overwrites that same header with the loaded one, so the room has to be
    // read before the copy.
    header[2] = static_cast<unsigned char>(c.tableRoom);
    header[3] = static_cast<unsigned char>(c.tableRoom >> 8);
    std::memcpy(header.data() + 32, &c.dataRoom, 4);
    YvGetInsertLabelStruct(header.data(), data.data(), table.data());

    EXPECT_EQ(0, std::memcmp(header.data(), state().fmtHeader.data(), 1024)) << "the loaded header";
    // With room for six entries the format's three take 48 bytes and the other 48 are cleared.
    // With room for two, 32 bytes are copied and nothing is cleared.
    const std::size_t entries = std::min<std::size_t>(c.tableRoom, f.entries.size());
    EXPECT_EQ(0, std::memcmp(table.data(), f.entries.data(), entries * 16));
    for (std::size_t i = entries * 16; i < c.tableRoom * 16u; ++i) ASSERT_EQ(table[i], 0) << "table byte " << i;
    for (std::size_t i = c.tableRoom * 16u; i < table.size(); ++i) ASSERT_EQ(table[i], 0xEE) << "table guard " << i;
    const std::size_t bytes = std::min<std::size_t>(c.dataRoom, f.data.size());
    EXPECT_EQ(0, std::memcmp(data.data(), f.data.data(), bytes));
    for (std::size_t i = bytes; i < c.dataRoom; ++i) ASSERT_EQ(data[i], 0) << "data byte " << i;
    for (std::size_t i = c.dataRoom; i < data.size(); ++i) ASSERT_EQ(data[i], 0xEE) << "data guard " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertLabelStruct, ::testing::ValuesIn(kStructCases), platform::testing::CaseName{});

// ---- the bitmap print ------------------------------------------------------------

// Printer preparation that gives the head its density, as a real one does.
class DensityPrinter final : public DevicePreparation {
public:
    int InitPrintDeviceFnSW(YvPrPrintData& data) override
    {
        data.density = 80;
        return 0;
    }
};

class BitmapPrint : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        setPreparedDevice(&density);
        std::vector<std::uint8_t> bits(platform::gdi::bitmapRowBytes(64, 1) * 24, 0);
        // Every third byte gets a pattern, so the bitmap is not blank.
        for (std::size_t i = 0; i < bits.size(); i += 3) bits[i] = 0x5A;
        bitmap = platform::gdi::createBitmap(64, 24, 1, 1, bits.data());
    }
    void TearDown() override
    {
        platform::gdi::deleteObject(bitmap);
        JobTest::TearDown();
    }
    DensityPrinter density;
    platform::gdi::HBITMAP bitmap = nullptr;
};

TEST_F(BitmapPrint, SendsTheBitmapWithItsCopiesAndTheCallersSpeed)
{
    EXPECT_EQ(YvPrintLabelByBmp(259, 1, 120, 35, bitmap, 3), 0);
    // The job arrives as text in the order port, copies, size, speed. A job sent three times over
    // would show a 1 as its copies.
    std::istringstream sent(labels());
    int port = 0, copies = 0, speed = 0;
    std::string size;
    sent >> port >> copies >> size >> speed;
    EXPECT_EQ(port, 1);
    EXPECT_EQ(copies, 3) << "one send of three copies";
    EXPECT_EQ(size, "64x24");
    EXPECT_EQ(speed, 120);
    // The printing flag has to be down again once the call returns.
    EXPECT_EQ(state().PrintingBL, 0u);
}

TEST_F(BitmapPrint, LetsTheLoadedFormatGoSoTheNextJobSelectsOneAgain)
{
    load({textObject(kKeyedIn, 10, 10, 8, "CODE")});
    setPreparedDevice(&density);
    ASSERT_TRUE(formatLoaded());
    EXPECT_EQ(YvPrintLabelByBmp(259, 1, 100, 50, bitmap, 1), 0);
    EXPECT_FALSE(formatLoaded()) << "its header described the bitmap, not the format";
    EXPECT_STREQ(state().FmtNamePUB, "");
    // With the format gone there is nothing to print, and the label job is refused until a format
    // is selected again.
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_EQ(sentCopies(), std::vector<int>{1}) << "only the bitmap went out";
    // Selecting the format again prints it.
    setPreparedDevice(&ready);
    ASSERT_EQ(YvSetFmtDbs((dir / "label.fmt").string().c_str(), 0), 0);
    printTo(259);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(sentCopies().size(), 2u);
}

TEST_F(BitmapPrint, NoCopiesSendNothingAndANegativeCountIsRefused)
{
    // Zero copies is a job that succeeds without sending anything; the two counts below are
    // errors.
    EXPECT_EQ(YvPrintLabelByBmp(259, 1, 100, 50, bitmap, 0), 0);
    EXPECT_EQ(YvPrintLabelByBmp(259, 1, 100, 50, bitmap, -2), -1);
    // 70000 does not fit in 16 bits. Cut down to them it would print 4464 copies, so it has to be
    // refused.
    EXPECT_EQ(YvPrintLabelByBmp(259, 1, 100, 50, bitmap, 70000), -1);
    EXPECT_EQ(labels(), "");
}

}  // namespace
}  // namespace printengine::testing
