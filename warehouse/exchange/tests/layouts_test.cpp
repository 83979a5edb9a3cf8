// The exchange layouts and the send records made in them, as tables of
// cases with the bytes each must give; the widths counted by iconv.
#include "warehouse/exchange/layouts.h"
#include "exchange_fixture.h"
#include "platform/test_cases.h"
#include "warehouse/exchange/export.h"

#include <map>
#include <set>

namespace exchange {
namespace {

using namespace exchange::testing;

// Gives a test a root folder of its own and a clock that stands still, so settings written by one
// test don't reach the next and no result depends on the time of the run.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { frame::testing::resetProgram(root_, clock_); }
    platform::testing::TempRoot root_;
    platform::FixedClock clock_{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
};

// The kinds are found by number and by key, so two entries that shared one would read each other's
// settings. The sets drop duplicates; a set smaller than the table therefore means a shared number
// or key.
TEST_F(LayoutTest, EveryKindHasItsOwnNumbersAndKeys)
{
    std::set<int> modes, layouts;
    std::set<std::string> columnKeys, pathKeys;
    for (const ExchangeKind& k : kExchangeKinds) {
        modes.insert(k.mode);
        layouts.insert(k.layout);
        columnKeys.insert(k.columnKey);
        pathKeys.insert(k.pathKey);
        // Compares addresses: the look-up must return the table's own entry. With a number used
        // twice, one of the two entries would fail here.
        EXPECT_EQ(ExchangeKindOfMode(k.mode), &k);
        EXPECT_TRUE(k.formats & kCsvOnly) << k.columnKey;
        // Only out files may have fixed fields with commas.
        if (k.direction == Direction::In) {
            // formats has one bit per format, at the position of the format's number in the
            // settings, so 1u << 2 stands for the format written as "2".
            EXPECT_FALSE(k.formats & (1u << 2)) << k.columnKey;
        }
    }
    EXPECT_EQ(modes.size(), kExchangeKinds.size());
    EXPECT_EQ(layouts.size(), kExchangeKinds.size());
    EXPECT_EQ(columnKeys.size(), kExchangeKinds.size());
    EXPECT_EQ(pathKeys.size(), kExchangeKinds.size());
    // These numbers lie among the used ones but have no layout; the look-up answers with a null
    // pointer, which a caller has to test before use.
    for (int noLayout : {8, 9, 10, 11, 12, 13, 20}) EXPECT_EQ(ExchangeKindOfMode(noLayout), nullptr);
    // The out kinds and the keys the result export reads for them.
    const std::map<int, std::pair<std::string, std::string>> out = {
        {3, {"SENDSET1", "SBYTE1"}},    {4, {"SENDSET2", "SBYTE2"}},    {6, {"SENDSET3", "SBYTE3"}},
        {23, {"SENDSET21", "SBYTE21"}}, {24, {"SENDSET22", "SBYTE22"}}, {25, {"SENDSET25", "SBYTE25"}},
    };
    for (const auto& [mode, keys] : out) {
        const ExchangeKind* k = ExchangeKindOfMode(mode);
        // Stops the test before the pointer is used below.
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->direction, Direction::Out);
        EXPECT_EQ(FormatKey(*k), keys.first);
        EXPECT_EQ(WidthsKey(*k), keys.second);
    }
}

TEST_F(LayoutTest, TheReaderTakesTheFileAsItIsNowAndAMissingFormatIsCsv)
{
    // The settings of one kind are spread over two sections and several keys: captions by the mode
    // number (1SETDATA), columns by INPLAN_COL, widths by SBYTE4. SENDSET4 is left out on purpose,
    // as a format that isn't set has to read as CSV.
    writeSettings(root_, "[SET]\n1SETDATA=a,b,c\n[CSV_COL]\nINPLAN_COL=3,1,2\nSBYTE4=10,4,8\n");
    const ExchangeKind& k = *ExchangeKindOfMode(1);
    ExchangeLayout l = ReadExchangeLayout(k);
    EXPECT_EQ(l.format, RecordFormat::Csv);
    EXPECT_EQ(l.columns, (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(l.widths, (std::vector<std::string>{"10", "4", "8"}));
    EXPECT_EQ(l.captions, (std::vector<std::string>{"a", "b", "c"}));

    // A save on the editor counts at the next read, without a restart.
    platform::testing::writeFile(root_.ini() / "KSB.ini",
                                 "[SET]\r\nSENDSET4=1\r\n[CSV_COL]\r\nINPLAN_COL=2\r\nSBYTE4=7\r\n");
    l = ReadExchangeLayout(k);
    EXPECT_EQ(l.format, RecordFormat::Fixed);
    EXPECT_EQ(l.columns, std::vector<std::string>{"2"});
    EXPECT_EQ(l.widths, std::vector<std::string>{"7"});

    // A format that is set but unknown is not taken for CSV: format stays empty and formatText
    // keeps the "x" for a message. The new file replaces the whole old one, so the columns are
    // gone as well.
    platform::testing::writeFile(root_.ini() / "KSB.ini", "[SET]\r\nSENDSET4=x\r\n");
    l = ReadExchangeLayout(k);
    EXPECT_FALSE(l.format.has_value());
    EXPECT_EQ(l.formatText, "x");
    EXPECT_TRUE(l.columns.empty());
}

TEST_F(LayoutTest, EditionYqWidensTheCaptionsAndTheWidthCatalogue)
{
    // Under YQ the last entry of the list gives way to five new ones, four remarks and the skip
    // entry. A,B,C thus becomes seven captions, and the widths 5,5,9 become 5,5,64,64,6,6,0. A
    // list of one entry, as for mode 3, is left with the five alone. Mode 5 shows a kind that the
    // edition doesn't touch.
    writeSettings(root_,
                  "[SYSTEM]\nVERFLAG=YQ\n[SET]\n1SETDATA=A,B,C\n3SETDATA=X\n5SETDATA=p,q\n"
                  "SBYTE4=5,5,9\nSBYTE6=1,2\nSBYTE21=3\n");
    EXPECT_EQ(ReadExchangeLayout(*ExchangeKindOfMode(1)).captions,
              (std::vector<std::string>{"A", "B", "入庫備考5", "入庫備考6", "入庫備考7", "入庫備考8", "【スキップ】"}));
    EXPECT_EQ(CaptionListOf(3), "入庫備考5,入庫備考6,入庫備考7,入庫備考8,【スキップ】");
    EXPECT_EQ(CaptionListOf(5), "p,q");
    EXPECT_EQ(WidthCatalogue(*ExchangeKindOfMode(1)), (std::vector<std::string>{"5", "5", "64", "64", "6", "6", "0"}));
    EXPECT_EQ(WidthCatalogue(*ExchangeKindOfMode(5)), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(WidthCatalogue(*ExchangeKindOfMode(23)), (std::vector<std::string>{"64", "64", "6", "6", "0"}));

    // The same lists without the edition come back unchanged, so the widening is done on reading
    // and not stored in the settings.
    writeSettings(root_, "[SET]\n1SETDATA=A,B,C\nSBYTE4=5,5,9\n");
    EXPECT_EQ(CaptionListOf(1), "A,B,C");
    EXPECT_EQ(WidthCatalogue(*ExchangeKindOfMode(1)), (std::vector<std::string>{"5", "5", "9"}));
}

// widths are texts, as they stand in the settings. line is UTF-8 in the source, but the widths
// count a double-byte character as two.
struct SplitCase {
    std::string name;
    std::string line;
    std::vector<std::string> widths;
    std::vector<std::string> fields;
};
WMS_CASE_PRINTS_NAME(SplitCase)

class FixedSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FixedSplit, CutsTheRecordByBytes)
{
    const SplitCase& c = GetParam();
    const auto fields = SplitFixedRecord(c.line, c.widths);
    // The result is optional, so it is tested before it is dereferenced.
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(*fields, c.fields);
}

// In the case with widths 2 and 4, A fills one byte and 部 would need the second and third. It is
// moved whole to the next field, so the first holds A alone and the second 部品. A line that ends
// early gives what is left and then empty fields, so the number of fields still matches the number
// of widths.
INSTANTIATE_TEST_SUITE_P(Layouts, FixedSplit,
                         ::testing::Values(SplitCase{"SingleByte", "ABCD12", {"4", "2"}, {"ABCD", "12"}},
                                           SplitCase{"DoubleByteCountsTwo", "部品AB", {"4", "2"}, {"部品", "AB"}},
                                           SplitCase{"ACharacterIsNeverSplit", "A部品", {"2", "4"}, {"A", "部品"}},
                                           SplitCase{
                                               "AShortLineGivesEmptyFields", "AB", {"1", "3", "2"}, {"A", "B", ""}},
                                           SplitCase{"ThreeFieldsInListOrder",
                                                     "0123456789abcdEFGHIJKL",
                                                     {"10", "4", "8"},
                                                     {"0123456789", "abcd", "EFGHIJKL"}}),
                         platform::testing::CaseName{});

// One bad width gives up the whole record, as the start of every later field depends on it. An
// empty width counts as bad and not as zero.
TEST(LayoutSplit, AWidthThatIsNoNumberGivesNoFields)
{
    EXPECT_FALSE(SplitFixedRecord("ABCD", {"2", "x"}).has_value());
    EXPECT_FALSE(SplitFixedRecord("ABCD", {""}).has_value());
}

TEST(LayoutSplit, CsvTakesCommasTabsAndQuotedFields)
{
    // Blanks around a field go, a comma inside quotes stays, a doubled quote becomes one, a tab
    // separates like a comma, and the line end is dropped.
    EXPECT_EQ(SplitCsvRecord(" a ,\"b,c\" ,\"d\"\"e\"\tf\r\n"), (std::vector<std::string>{"a", "b,c", "d\"e", "f"}));
    EXPECT_EQ(SplitCsvRecord("x,,y"), (std::vector<std::string>{"x", "", "y"}));
    // An empty line still gives one field, so a reader can't tell a blank line by an empty list.
    EXPECT_EQ(SplitCsvRecord(""), std::vector<std::string>{""});
}

// A send record: the kind, its layout, the row's values that matter (the
// others are "v<column>"), and the bytes it must give or the refusal.
struct RecordCase {
    std::string name;
    // The number of the send, not the mode: kind 1 reads SENDSET1 and so belongs to mode 3, and
    // kind 4 reads SBYTE21 and so belongs to mode 23.
    std::int16_t kind;
    std::string edition;
    // Comma lists as in the settings. columns holds the numbers of the row's values in the order
    // in which they go out, counted from 1; widths goes with it entry by entry.
    std::string format, columns, widths;
    std::map<int, std::string> values;
    std::string record;   // UTF-8; its CP932 form is what is written
    std::string refusal;  // a text the refusal holds; empty: a record
};
WMS_CASE_PRINTS_NAME(RecordCase)

class SendRecord : public LayoutTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SendRecord, IsMadeInTheKindsLayout)
{
    const RecordCase& c = GetParam();
    std::string captions;
    for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
    // The two precisions differ so that the expected text shows which one was used: 12.6 becomes
    // 12.60 as a stock or line quantity, while the mixing batch 3 becomes 3.0.
    std::string ksb = "[SYSTEM]\nNUMPRECISION=2\nGOODSNUMPRECISION=1\nVERFLAG=" + c.edition + "\n[SET]\n";
    // All six out modes get the same thirty captions, so any case finds its own. Column 31 is the
    // first without a caption, which the refusal case relies on.
    for (int m : {3, 4, 6, 23, 24, 25}) ksb += std::to_string(m) + "SETDATA=" + captions + "\n";
    writeSettings(root_, ksb);

    // The layout is put together by hand, so the case doesn't depend on the reader tested above.
    // An unknown format leaves format empty beside its text, just as the reader does.
    ExchangeLayout l;
    l.formatText = c.format;
    l.format = c.format == "" || c.format == "0" ? std::optional(RecordFormat::Csv)
               : c.format == "1"                 ? std::optional(RecordFormat::Fixed)
               : c.format == "2"                 ? std::optional(RecordFormat::FixedWithCommas)
                                                 : std::nullopt;
    l.columns = SplitList(c.columns);
    l.widths = SplitList(c.widths);
    l.captions = SplitList(captions);
    std::vector<std::string> row;
    // Column 1 goes to row[0]. Columns without a value in the case get a recognisable filler such
    // as v5, so a wrongly chosen column shows in the record.
    for (int col = 1; col <= 30; ++col)
        row.push_back(c.values.count(col) ? c.values.at(col) : "v" + std::to_string(col));

    std::string refusal;
    // The mixing kind has columns of its own in CSV. Column 27 joins the last four characters of
    // column 1 with column 2 filled to four digits: MX000123 and 7 give 01230007. Column 12 is
    // date and time when it comes first, but 20260202 further on. With fixed widths neither date
    // form applies and the text is just cut, to 2026-02-02 at width 10.
    const auto record = MakeResultRecord(c.kind, l, row, refusal);
    if (!c.refusal.empty()) {
        // The record is printed when the check fails, which is when there is one, so the
        // dereference is valid.
        EXPECT_FALSE(record.has_value()) << *record;
        // A part of the message is enough, but it has to name the culprit: the value, the column
        // or the settings key.
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        return;
    }
    ASSERT_TRUE(record.has_value()) << refusal;
    EXPECT_EQ(*record, c.record);
    // A cross-check that doesn't rest on the expected text: without separators the bytes have to
    // add up to the widths, counted in CP932 and not in UTF-8.
    if (c.format == "1") {
        std::size_t sum = 0;
        for (const std::string& w : l.widths) sum += std::stoul(w);
        // An edition may shorten fields. In the ZORE case with seven fields the widths add up to
        // 30, but the record has 25 bytes, since the first field shrinks from 4 to 1 and the fifth
        // from 4 to 2.
        if (c.edition.empty()) {
            EXPECT_EQ(cp932Bytes(*record), sum) << "the fields' widths";
        }
    }
}

// With fixed widths a quantity is rounded and filled with zeros on the left, a text is filled with
// blanks on the right: 12.6, P1 and -3 in 6, 10 and 6 give 000013, P1 with eight blanks, and
// -00003. A quantity that doesn't fit refuses the record, because a cut number would be a wrong
// one, while a text is cut. 部品 in three bytes keeps 部 and a blank in place of half a character. An
// empty quantity becomes blanks, not zeros.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SendRecord,
    ::testing::Values(
        RecordCase{"CsvQuantitiesWithDecimals",
                   1,
                   "",
                   "0",
                   "14,8,13",
                   "",
                   {{14, "12.6"}, {8, "P1"}, {13, "5"}},
                   "12.60,P1,5.00",
                   ""},
        RecordCase{"CsvNeverQuotes", 2, "", "0", "8,15", "", {{8, "A B"}, {15, "名前"}}, "A B,名前", ""},
        RecordCase{"CsvLeadingZeroIsNoQuantityColumn", 1, "", "0", "013,14", "", {{13, "5"}, {14, "2"}}, "5,2.00", ""},
        RecordCase{"FixedWithoutSeparators",
                   1,
                   "",
                   "1",
                   "14,8,13",
                   "6,10,6",
                   {{14, "12.6"}, {8, "P1"}, {13, "-3"}},
                   "000013P1        -00003",
                   ""},
        RecordCase{"FixedWithCommas",
                   1,
                   "",
                   "2",
                   "14,8,13",
                   "6,10,6",
                   {{14, "12.6"}, {8, "P1"}, {13, "-3"}},
                   "000013,P1        ,-00003",
                   ""},
        RecordCase{"ZeroWidthLeavesTheFieldEmpty",
                   2,
                   "",
                   "2",
                   "14,8,13",
                   "6,0,6",
                   {{14, "0"}, {8, "P1"}, {13, "4"}},
                   "000000,,000004",
                   ""},
        RecordCase{"ANumberWiderThanItsFieldIsRefused",
                   1,
                   "",
                   "1",
                   "14,8,13",
                   "6,10,6",
                   {{14, "1234567"}, {8, "P1"}, {13, "1"}},
                   "",
                   "1234567"},
        RecordCase{"ANegativeNumberWiderThanItsFieldIsRefused", 2, "", "1", "13", "3", {{13, "-100"}}, "", "-100"},
        RecordCase{"AnEmptyQuantityKeepsItsPlace", 1, "", "1", "14,8", "4,2", {{14, ""}, {8, "P1"}}, "    P1", ""},
        RecordCase{"GoodsQuantitiesAreText", 4, "", "1", "13,8", "6,4", {{13, "5"}, {8, "G1"}}, "5     G1  ", ""},
        RecordCase{"DoubleByteTextFitsItsBytes", 1, "", "1", "15,8", "5,2", {{15, "部品A"}, {8, "P1"}}, "部品AP1", ""},
        RecordCase{"ADoubleByteCharacterCrossingTheWidthBecomesABlank",
                   1,
                   "",
                   "1",
                   "15,8",
                   "3,2",
                   {{15, "部品"}, {8, "P1"}},
                   "部 P1",
                   ""},
        RecordCase{"StockQuantity", 3, "", "0", "7,3", "", {{7, "10.5"}, {3, "P1"}}, "10.50,P1", ""},
        RecordCase{"StockFixed", 3, "", "1", "3,7", "4,5", {{7, "10.5"}, {3, "P1"}}, "P1  00011", ""},
        RecordCase{"MixingMakeTimeFirstIsDateAndTime",
                   6,
                   "",
                   "0",
                   "12,2",
                   "",
                   {{12, "2026-02-02 15:30:00"}, {2, "7"}},
                   "2026-02-02 15:30:00,7",
                   ""},
        RecordCase{"MixingMakeTimeLaterIsDate",
                   6,
                   "",
                   "0",
                   "1,12",
                   "",
                   {{1, "M1"}, {12, "2026-02-02 15:30:00"}},
                   "M1,20260202",
                   ""},
        RecordCase{"MixingFlagOfInstructionAndBatch",
                   6,
                   "",
                   "0",
                   "27,21",
                   "",
                   {{1, "MX000123"}, {2, "7"}, {21, "3"}},
                   "01230007,3.0",
                   ""},
        RecordCase{"MixingFixedHasNoSpecialColumns",
                   6,
                   "",
                   "1",
                   "12,21",
                   "10,3",
                   {{12, "2026-02-02 15:30:00"}, {21, "3"}},
                   "2026-02-023  ",
                   ""},
        RecordCase{"ZoreFixedRewritesItsPositions",
                   1,
                   "ZORE",
                   "1",
                   "8,13,19,6,5,1,2",
                   "4,6,6,3,4,2,5",
                   {{13, "5"}, {19, "2026-02-02 15:30:00"}, {6, "LOT12345"}, {5, "7"}, {1, "R1"}},
                   "K000005260202345"
                   "07R10000 ",
                   ""},
        RecordCase{"ZoreWithCommasOnlyMarksTheFirstField",
                   1,
                   "ZORE",
                   "2",
                   "8,19,13",
                   "4,6,6",
                   {{19, "2026-02-02"}, {13, "5"}},
                   "K,2026-0,000005",
                   ""},
        RecordCase{"ZoreKeepsAQuantityFirst", 1, "ZORE", "1", "13,8", "3,2", {{13, "5"}, {8, "P1"}}, "005P1", ""},
        RecordCase{"AnUnknownFormatIsRefused", 1, "", "3", "8", "", {}, "", "SENDSET1"},
        RecordCase{"AColumnWithoutCaptionIsRefused", 1, "", "0", "8,31", "", {}, "", "31"},
        RecordCase{"AColumnThatIsNoNumberIsRefused", 2, "", "0", "8,x", "", {}, "", "OUTFACT_COL"},
        RecordCase{"AShortWidthListIsRefused", 4, "", "1", "8,13", "4", {}, "", "SBYTE21"},
        RecordCase{"AWidthThatIsNoNumberIsRefused", 5, "", "2", "8", "a", {}, "", "SBYTE22"}),
    platform::testing::CaseName{});

struct FixedNumberCase {
    std::string name;
    std::string text;
    int width;
    // No value means the number doesn't fit its field and is refused. An empty text is another
    // matter: there was no number or no width to work with.
    std::optional<std::string> expected;
};
WMS_CASE_PRINTS_NAME(FixedNumberCase)

class FixedNumber : public ::testing::TestWithParam<FixedNumberCase> {};

TEST_P(FixedNumber, IsRoundedAndPaddedOrRefused)
{
    const FixedNumberCase& c = GetParam();
    EXPECT_EQ(FormatFixedNumber(c.text, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FixedNumber,
                         ::testing::Values(FixedNumberCase{"RoundsUp", "12.6", 6, "000013"},
                                           FixedNumberCase{"HalfAwayFromZero", "2.5", 3, "003"},
                                           FixedNumberCase{"Negative", "-3", 6, "-00003"},
                                           FixedNumberCase{"NegativeFillsItsField", "-12345", 6, "-12345"},
                                           FixedNumberCase{"NegativeTooWide", "-123456", 6, std::nullopt},
                                           FixedNumberCase{"Zero", "0", 3, "000"},
                                           FixedNumberCase{"TooWide", "1234567", 6, std::nullopt},
                                           FixedNumberCase{"OneDigitInOne", "7", 1, "7"},
                                           FixedNumberCase{"NegativeInOne", "-1", 1, std::nullopt},
                                           FixedNumberCase{"NoNumber", "abc", 4, ""},
                                           FixedNumberCase{"NoWidth", "5", 0, ""}),
                         platform::testing::CaseName{});

// A text that is no number gives 0 without any sign of an error, so a caller can't tell it from a
// real "0". Blanks around the number don't matter.
TEST(NumberOrZero, IsTheWholeNumberOfANumericText)
{
    EXPECT_EQ(NumberOrZero("42"), 42);
    EXPECT_EQ(NumberOrZero(" 7 "), 7);
    EXPECT_EQ(NumberOrZero("abc"), 0);
    EXPECT_EQ(NumberOrZero(""), 0);
}

}  // namespace
}  // namespace exchange
