// One format made through the object dialogs alone, every kind placed by
// its position dialog: saved, reopened and saved again byte for byte, then
// printed by the engine to the raster output, where zbarimg and
// ZXingReader read every barcode and 2-D code to its data. The data items
// the same way: their composed values read from the symbols that refer to
// them.
#include "barcode_dialog.h"
#include "date_dialog.h"
#include "dialog_script.h"
#include "function_dialog.h"
#include "image_dialog.h"
#include "jump_dialogs.h"
#include "lookup_dialogs.h"
#include "numeric_dialogs.h"
#include "print_xy_dialog.h"
#include "designer/scale_object.h"
#include "scale_dialog.h"
#include "split_dialogs.h"
#include "two_d_dialogs.h"

#include "items_table.h"
#include "platform/serial/tests/pty_pair.h"
#include "raster_print.h"
#include "symbol_testing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace designer::testing {
namespace {

using app::kIdOk;

constexpr std::uint16_t kEdge = 1000;  // a label of 100 x 100 mm
constexpr int kDensity = 120;          // the raster's 12 dots per mm
constexpr int kDots = kEdge * kDensity / 100, kRowBytes = kDots / 8;

// A blank label of the test's size for the raster output (type 170), drawn
// at the raster's density.
void openBlankLabel(ObjectDialogEnv& env)
{
    Spec blank;
    blank.sheetWidth = blank.sheetHeight = kEdge;
    blank.printerType = 170;
    env.open(blank);
    env.frame.workspace().density = kDensity;
}

const Step kOk = kOkStep;
const Step kFixed{Act::Press, 19305};
const Step kPosition{Act::Press, app::kIdPosition}, kDatePosition{Act::Press, app::kIdDatePosition};
Script fixed(const std::string& text)
{
    return fixedText(text);
}
Script at(int xMm, int yMm)
{
    return {{Act::Text, app::kIdPrintX, std::to_string(xMm)}, {Act::Text, app::kIdPrintY, std::to_string(yMm)}, kOk};
}
std::string moduleText(int dots)
{
    return designer::testing::moduleText(dots, kDensity);
}
Step pressTag(char tag)
{
    return {Act::Press, app::kIdTimeTagFirst + static_cast<int>(std::string(app::kTimeTags).find(tag))};
}
const Script kYearMonthDay{pressTag('0'), {Act::Press, 20139}, pressTag('9'), {Act::Press, 20139}, pressTag('F'), kOk};

// A symbol's band of the label (millimetres) and what the readers give.
struct Symbol {
    const char* name;
    int command;
    std::string dialog;
    Script options = {};  // before the source and the position
    int xMm, yMm;
    int x0, y0, x1, y1;                                              // the band its ink lies in
    std::string data, zbarFormat = {}, zxingFormat = {}, read = {};  // no zbarFormat: zbarimg not asked
};

// Code 128, EAN-13, QR Code, PDF417 and DataMatrix, each in a band of its
// own.
std::vector<Symbol> symbols()
{
    return {
        {.name = "code128",
         .command = 2452,
         .dialog = "DIALOG_BARCODE",
         .options = {{Act::Choose, app::kIdCodeType, "CODE128"}, {Act::Choose, app::kIdCodeModule, moduleText(3)}},
         .xMm = 5,
         .yMm = 5,
         .x0 = 0,
         .y0 = 0,
         .x1 = 100,
         .y1 = 22,
         .data = "WMS-0042",
         .zbarFormat = "CODE-128",
         .zxingFormat = "Code128",
         .read = "WMS-0042"},
        // The check digit the engine adds is read too.
        {.name = "ean13",
         .command = 2452,
         .dialog = "DIALOG_BARCODE",
         .options = {{Act::Choose, app::kIdCodeType, "JAN-13 (EAN-13)"},
                     {Act::Press, app::kIdCodeCheckDigit},
                     {Act::Choose, app::kIdCodeModule, moduleText(3)}},
         .xMm = 55,
         .yMm = 25,
         .x0 = 50,
         .y0 = 23,
         .x1 = 100,
         .y1 = 50,
         .data = "490123456789",
         .zbarFormat = "EAN-13",
         .zxingFormat = "EAN-13",
         .read = "4901234567894"},
        // Model 2: a new format's QR Code starts with model 1, which the
        // symbol maker refuses.
        {.name = "qr",
         .command = 2470,
         .dialog = "DIALOG_QRCODE",
         .options = {{Act::Press, app::kIdQrModelFirst + 1}, {Act::Choose, app::kId2dModule, moduleText(6)}},
         .xMm = 5,
         .yMm = 25,
         .x0 = 0,
         .y0 = 23,
         .x1 = 48,
         .y1 = 50,
         .data = "https://example.invalid/qr",
         .zbarFormat = "QR-Code",
         .zxingFormat = "QRCode",
         .read = "https://example.invalid/qr"},
        // zbarimg reads neither PDF417 nor DataMatrix: ZXingReader alone.
        {.name = "pdf417",
         .command = 2471,
         .dialog = "DIALOG_PDFCODE",
         .options = {{Act::Choose, app::kIdPdfModule, moduleText(2)}},
         .xMm = 5,
         .yMm = 55,
         .x0 = 0,
         .y0 = 53,
         .x1 = 100,
         .y1 = 75,
         .data = "PDF417 DATA",
         .zxingFormat = "PDF417",
         .read = "PDF417 DATA"},
        {.name = "datamatrix",
         .command = 2476,
         .dialog = "DIALOG_DATAMATRIX",
         .options = {{Act::Choose, app::kId2dModule, moduleText(6)}},
         .xMm = 5,
         .yMm = 80,
         .x0 = 0,
         .y0 = 77,
         .x1 = 45,
         .y1 = 100,
         .data = "MATRIX-7",
         .zxingFormat = "DataMatrix",
         .read = "MATRIX-7"},
    };
}

std::string writeBand(const std::string& raster, const Symbol& s, const fs::path& folder)
{
    return writeRasterBand(raster, {.dots = kDots, .density = kDensity, .x0 = s.x0, .y0 = s.y0, .x1 = s.x1, .y1 = s.y1},
                           folder / (std::string(s.name) + ".pgm"));
}

// Makes every kind through its dialog and saves the format.
fs::path makeAndSave(ObjectDialogEnv& env)
{
    openBlankLabel(env);
    env.dialogs.setLanguage(app::kLanguageJapanese);
    const std::string editor = IsMultiByteWindowFnBL() ? "DIALOG_TIME_MB" : "DIALOG_TIME";
    auto& scripts = env.runner.scripts;

    scripts["DIALOG_STRING"] = {{kFixed, kPosition, kOk}};
    scripts["DIALOG_FIX"].push_back(fixed("LOT 4711"));
    scripts["DIALOG_PRINTXY"].push_back(at(50, 80));
    env.frame.FmtCommandFnV(2451);

    scripts["DIALOG_DATE"] = {{{Act::Press, app::kIdDateFormat}, kDatePosition, kOk}};
    scripts[editor].push_back(kYearMonthDay);
    scripts["DIALOG_PRINTXY"].push_back(at(50, 86));
    env.frame.FmtCommandFnV(2454);

    scripts["DIALOG_PERIOD"] = {{{Act::Press, app::kIdDateFormat}, kFixed, kDatePosition, kOk}};
    scripts[editor].push_back(kYearMonthDay);
    scripts["DIALOG_FIX1"] = {fixed("30")};
    scripts["DIALOG_PRINTXY"].push_back(at(50, 92));
    env.frame.FmtCommandFnV(2455);

    const fs::path picture = env.dir / "p.bmp";
    platform::testing::writeFile(picture, labelformat::testing::bmp(80, 40, 0x80));
    scripts["DIALOG_IMAGE"] = {{kFixed, kPosition, kOk}};
    scripts["DIALOG_FIXIMAGE"] = {fixed(picture.string())};
    scripts["DIALOG_PRINTXY"].push_back(at(80, 5));
    env.frame.FmtCommandFnV(2456);

    for (const Symbol& s : symbols()) {
        Script dialog = s.options;
        dialog.insert(dialog.end(), {kFixed, kPosition, kOk});
        scripts[s.dialog].push_back(dialog);
        scripts["DIALOG_FIX"].push_back(fixed(s.data));
        scripts["DIALOG_PRINTXY"].push_back(at(s.xMm, s.yMm));
        env.frame.FmtCommandFnV(s.command);
    }
    EXPECT_EQ(env.doc().count(), 4 + symbols().size());
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
    EXPECT_EQ(env.dialogs.missing(), std::vector<std::string>{});

    const fs::path saved = env.dir / "saved.fmt";
    env.host.saveNames.push_back(saved);
    env.frame.FmtCommandFnV(2025);
    return saved;
}

TEST(DialogsEndToEnd, EveryKindSavedReopensByteEqualAndItsSymbolsRead)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    ObjectDialogEnv env;
    const fs::path saved = makeAndSave(env);
    const std::string bytes = platform::testing::readFile(saved);
    ASSERT_FALSE(bytes.empty());

    EXPECT_EQ(reopenedAndSaved(saved, 4 + symbols().size()), bytes);

    const std::string raster = printedRaster(saved);
    ASSERT_EQ(raster.size(), std::size_t(kRasterHeader + kDots * kRowBytes));

    for (const Symbol& s : symbols()) {
        const std::string pgm = writeBand(raster, s, env.dir.path());
        std::vector<std::pair<std::string, std::string>> byZbar, byZxing;
        for (const auto& r : cubemark::testing::zbar(pgm)) byZbar.emplace_back(r.format, r.text);
        for (const auto& r : cubemark::testing::zxing(pgm)) byZxing.emplace_back(r.format, r.text);
        if (!s.zbarFormat.empty()) {
            EXPECT_EQ(byZbar, (std::vector<std::pair<std::string, std::string>>{{s.zbarFormat, s.read}})) << s.name;
        }
        EXPECT_EQ(byZxing, (std::vector<std::pair<std::string, std::string>>{{s.zxingFormat, s.read}})) << s.name;
    }
}

// Saves the format under the name in the test's folder, and checks that a
// designer of its own reopens and saves it again byte for byte. The test's
// settings file is its own again after, so that the engine printing the
// format next reads the test's settings (a scale's serial port, the raster
// folder), not the second designer's removed ones.
fs::path savedAndReopened(ObjectDialogEnv& env, const char* name)
{
    const fs::path saved = env.dir / name;
    env.host.saveNames.push_back(saved);
    env.frame.FmtCommandFnV(2025);
    const std::string bytes = platform::testing::readFile(saved);
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(reopenedAndSaved(saved, env.doc().count()), bytes) << name;
    useIniIn(env.dir.path());
    return saved;
}

// ---- Data items ----------------------------------------------------------

// The raster of one job: the buffer sized beforehand, so that no query of
// the size prints a label first (that would advance the increments).
std::string rasterOfOneJob(const fs::path& saved)
{
    std::string raster(static_cast<std::size_t>(kRasterHeader + kDots * kRowBytes), '\0');
    if (YvOpenDezDll(nullptr, nullptr) != 1) {
        ADD_FAILURE() << "the engine did not open";
        return {};
    }
    auto size = static_cast<std::int32_t>(raster.size());
    if (YvSetFmtDbs(saved.string().c_str(), 0) != 0 || YvGetDELImage(2, raster.data(), &size) != 0) {
        ADD_FAILURE() << "the engine printed no raster of " << saved;
        raster.clear();
    }
    EXPECT_EQ(size, static_cast<std::int32_t>(raster.size()));
    YvCloseDezDll();
    return raster;
}

// The values of two fixed texts, 12 and 3.5, composed by the data items,
// each read back from a Code 128 symbol that refers to the item.
struct DataItem {
    const char* name;
    int command;
    std::string dialog;
    Script script;  // its own fields, and its position button when it draws
    std::string read;
    bool draws = true;
};

std::vector<DataItem> dataItems()
{
    const Step position{Act::Press, app::kIdNumPosition};
    return {
        // 12 * (3.5 - 1.5) to two decimals, as decimal arithmetic gives it,
        // in the six integer digits of a new computed value.
        {"computed", 2450 + labelformat::kKindCompute, "DIALOG_COMPUTE",
         {press(app::kIdCalcExpressionMode), type(app::kIdCalcExpression, "#1*(#2-1.5)"),
          type(app::kIdNumDecimals, "2"), position},
         "000024.00"},
        // The format's first counter, 42, in eight characters.
        {"counter", 2450 + labelformat::kKindCounter, "DIALOG_COUNTER",
         {press(app::kIdCounterFirst + 2), position}, "00000042"},
        // The first label of a job prints the start.
        {"increment", 2450 + labelformat::kKindIncrement, "DIALOG_INCDEC",
         {type(app::kIdIncStart, "10"), type(app::kIdIncStep, "3"), position}, "00000010"},
        // Object 1 (12) against 12.0000001: numbers that close count as
        // equal, so the value of object A (the computed value) is taken.
        {"conditional", 2450 + labelformat::kKindConditional, "DIALOG_CONDREFER",
         {press(app::kIdCmpNumeric), press(app::kIdCmpObject1), type(app::kIdCmpOperand1, "1"),
          type(app::kIdCmpOperand2, "12.0000001"), press(app::kIdCmpCodeFirst), type(app::kIdCondA, "3"),
          type(app::kIdCondB, "4")},
         "000024.00",
         false},
        // The increment's 00000010 under modulus 10 with weights 3 and 1 from
        // the right: 1 x 1 = 1, so the check digit is 9.
        {"checkCharacter", 2450 + labelformat::kKindFunction, "DIALOG_FUNCTION",
         {press(app::kIdFnGroupCheck), {Act::Choose, app::kIdFnCheckList, "モジュラス10 ウェイト3・1"},
          type(app::kIdFnSource, "5")},
         "9",
         false},
    };
}

TEST(DialogsEndToEnd, DataItemsPrintTheirComposedValues)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    ObjectDialogEnv env;
    openBlankLabel(env);
    env.doc().header().counterValues[0] = 42;
    env.doc().header().counterSteps[0] = 1;
    env.doc().header().counterMinimums[0] = 1;
    env.doc().header().counterMaximums[0] = 99999;
    auto& scripts = env.runner.scripts;
    // The two texts at the right edge, beside the symbols' bands.
    for (const auto& [text, yMm] : {std::pair{"12", 5}, {"3.5", 12}}) {
        scripts["DIALOG_STRING"].push_back({kFixed, kPosition, kOk});
        scripts["DIALOG_FIX"].push_back(fixed(text));
        scripts["DIALOG_PRINTXY"].push_back(at(82, yMm));
        env.frame.FmtCommandFnV(2451);
    }
    const std::vector<DataItem> items = dataItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Script dialog = items[i].script;
        dialog.push_back(kOk);
        scripts[items[i].dialog].push_back(dialog);
        if (items[i].draws) scripts["DIALOG_PRINTXY"].push_back(at(82, 20 + 8 * static_cast<int>(i)));
        env.frame.FmtCommandFnV(items[i].command);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        scripts["DIALOG_BARCODE"].push_back({{Act::Choose, app::kIdCodeType, "CODE128"},
                                             {Act::Choose, app::kIdCodeModule, moduleText(3)},
                                             press(app::kIdRefer),
                                             kPosition,
                                             kOk});
        // The whole of the item's value (refer mode 0).
        scripts["DIALOG_REFER"].push_back(
            {type(app::kIdReferObject, std::to_string(3 + i)), press(app::kIdReferModeFirst), kOk});
        scripts["DIALOG_PRINTXY"].push_back(at(5, 3 + 20 * static_cast<int>(i)));
        env.frame.FmtCommandFnV(2452);
    }
    ASSERT_EQ(env.doc().count(), 2 + 2 * items.size());
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
    EXPECT_EQ(env.dialogs.missing(), std::vector<std::string>{});
    const fs::path saved = savedAndReopened(env, "items.fmt");

    const std::string raster = rasterOfOneJob(saved);
    ASSERT_EQ(raster.size(), std::size_t(kRasterHeader + kDots * kRowBytes));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int y0 = 20 * static_cast<int>(i);
        const std::string pgm = writeRasterBand(
            raster, {.dots = kDots, .density = kDensity, .x0 = 0, .y0 = y0, .x1 = 78, .y1 = y0 + 20},
            env.dir / (std::string(items[i].name) + ".pgm"));
        std::vector<std::pair<std::string, std::string>> byZxing;
        for (const auto& r : cubemark::testing::zxing(pgm)) byZxing.emplace_back(r.format, r.text);
        EXPECT_EQ(byZxing, (std::vector<std::pair<std::string, std::string>>{{"Code128", items[i].read}}))
            << items[i].name;
    }
}

// ---- Look-ups and jumps ------------------------------------------------

// A table of codes and names, padded with NUL bytes as the bridge writes.
void makeNames(const fs::path& path)
{
    namespace dbs = dbbridge::dbs;
    dbs::DbsHeader h;
    h.rowLength = 28;
    h.columnCount = 2;
    h.setTableName("t_names");
    auto f = dbs::DbsFile::create(path, h, {column("CODE", 8, 0, 0), column("NAME", 20, 8, 0)});
    ASSERT_TRUE(f);
    for (const auto& [code, name] : {std::pair{"A0", "NUT-M6"}, {"A1", "BOLT-S"}, {"A2", "WASHER"}}) {
        std::string row = code;
        row.resize(8, '\0');
        row += name;
        row.resize(28, '\0');
        ASSERT_TRUE(f->appendRow(row));
    }
}

// A callout into a DBS table keyed by a fixed text, read back through a
// Code 128 that refers to it; an unconditional item jump over a symbol,
// which the engine then leaves out, the symbol after it printed. Saved,
// reopened byte-equal and printed by the engine to the raster output.
TEST(DialogsEndToEnd, ACalloutPrintsItsRowAndAnItemJumpLeavesOutWhatItJumpsOver)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    ObjectDialogEnv env;
    openBlankLabel(env);
    const fs::path names = env.dir / "NAMES.DBS";
    makeNames(names);
    auto& scripts = env.runner.scripts;
    // 1: the key, at the right edge beside the symbols' bands.
    scripts["DIALOG_STRING"].push_back({kFixed, kPosition, kOk});
    scripts["DIALOG_FIX"].push_back(fixed("A1"));
    scripts["DIALOG_PRINTXY"].push_back(at(82, 5));
    env.frame.FmtCommandFnV(2451);
    // 2: the name of the key's row, six characters.
    scripts["DIALOG_CALLOUT"].push_back({type(app::kIdLookFile, names.string()), type(app::kIdLookDataName, "NAME"),
                                         type(app::kIdLookLength, "6"), type(app::kIdLookKeyObjectFirst, "1"),
                                         type(app::kIdLookKeyColumnFirst, "CODE"), kOk});
    env.frame.FmtCommandFnV(2450 + labelformat::kKindCallout);
    const auto code128 = [&](Script source, int yMm) {
        Script dialog{{Act::Choose, app::kIdCodeType, "CODE128"}, {Act::Choose, app::kIdCodeModule, moduleText(3)}};
        dialog.insert(dialog.end(), source.begin(), source.end());
        dialog.insert(dialog.end(), {kPosition, kOk});
        scripts["DIALOG_BARCODE"].push_back(dialog);
        scripts["DIALOG_PRINTXY"].push_back(at(5, yMm));
        env.frame.FmtCommandFnV(2452);
    };
    // 3: the callout's value.
    scripts["DIALOG_REFER"].push_back({type(app::kIdReferObject, "2"), press(app::kIdReferModeFirst), kOk});
    code128({press(app::kIdRefer)}, 3);
    // 4 and 5, then the jump to object 5 (AFTER), moved ahead of them as
    // the object list does: it jumps over SKIPPED to AFTER, now object 6.
    scripts["DIALOG_FIX"].push_back(fixed("SKIPPED"));
    code128({kFixed}, 23);
    scripts["DIALOG_FIX"].push_back(fixed("AFTER"));
    code128({kFixed}, 43);
    scripts["DIALOG_ITEMJUMP"].push_back({press(app::kIdJumpUnconditional), type(app::kIdJumpTarget, "5"), kOk});
    env.frame.FmtCommandFnV(2450 + labelformat::kKindItemJump);
    ASSERT_EQ(env.doc().count(), 6u);
    ASSERT_EQ(env.doc().moveObject(5, 3), 0);
    ASSERT_EQ(env.doc().entries()[3].kind(), labelformat::kKindItemJump);
    EXPECT_EQ(env.record(3)[2], 6) << "the target follows its object";
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
    EXPECT_EQ(env.dialogs.missing(), std::vector<std::string>{});

    const fs::path saved = savedAndReopened(env, "lookups.fmt");

    const std::string raster = rasterOfOneJob(saved);
    ASSERT_EQ(raster.size(), std::size_t(kRasterHeader + kDots * kRowBytes));
    const std::vector<std::vector<std::pair<std::string, std::string>>> expected = {
        {{"Code128", "BOLT-S"}}, {}, {{"Code128", "AFTER"}}};
    for (std::size_t band = 0; band < expected.size(); ++band) {
        const int y0 = 20 * static_cast<int>(band);
        const std::string pgm = writeRasterBand(
            raster, {.dots = kDots, .density = kDensity, .x0 = 0, .y0 = y0, .x1 = 78, .y1 = y0 + 20},
            env.dir / ("band" + std::to_string(band) + ".pgm"));
        std::vector<std::pair<std::string, std::string>> byZxing;
        for (const auto& r : cubemark::testing::zxing(pgm)) byZxing.emplace_back(r.format, r.text);
        EXPECT_EQ(byZxing, expected[band]) << "band " << band;
    }
}

// A history object made through its dialog records its object's value: two
// labels printed by the engine to the raster output leave two rows in the
// format's history file; a return-data object hands the value back.
TEST(DialogsEndToEnd, AHistoryObjectLeavesARowForEveryLabelPrintedAndReturnDataHandsTheValueBack)
{
    ObjectDialogEnv env;
    openBlankLabel(env);
    std::ofstream(env.dir / "MARQUILL.INI", std::ios::app)
        << "[PRINTER DATA]\r\nRasterFolder=" << (env.dir / "Print").string() << "\r\n";
    auto& scripts = env.runner.scripts;
    scripts["DIALOG_STRING"].push_back({kFixed, kPosition, kOk});
    scripts["DIALOG_FIX"].push_back(fixed("LOT-77"));
    scripts["DIALOG_PRINTXY"].push_back(at(5, 5));
    env.frame.FmtCommandFnV(2451);
    scripts["DIALOG_HISTORY"].push_back({type(app::kIdHistObject, "1"), type(app::kIdHistName, "LOT"), kOk});
    env.frame.FmtCommandFnV(2450 + labelformat::kKindHistory);
    // The same value handed back to the program that printed, by its name.
    scripts["DIALOG_HISTORY"].push_back(
        {press(app::kIdHistReturn), type(app::kIdHistObject, "1"), type(app::kIdHistName, "RET"), kOk});
    env.frame.FmtCommandFnV(2450 + labelformat::kKindHistory);
    ASSERT_EQ(env.doc().count(), 3u);
    EXPECT_EQ(env.doc().entries()[2].kind(), labelformat::kKindReturnData);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
    env.doc().header().printMethodFlags |= 0x8;  // the print history recorded
    const fs::path saved = savedAndReopened(env, "history.fmt");

    ASSERT_EQ(YvOpenDezDll(nullptr, nullptr), 1);
    ASSERT_EQ(YvSetFmtDbs(saved.string().c_str(), 0), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    char returned[256] = {};
    YvGetReturnData("RET", returned);
    YvCloseDezDll();
    EXPECT_STREQ(returned, "LOT-77");
    fs::path hst = saved;
    hst.replace_extension(".hst");
    auto history = dbbridge::dbs::DbsFile::open(hst, {});
    ASSERT_TRUE(history) << hst;
    ASSERT_EQ(history->header().rowCount, 2u);
    for (std::uint32_t row = 0; row < 2; ++row) {
        char lot[16] = {};
        history->readField(row, 0, lot, sizeof lot - 1);
        EXPECT_STREQ(lot, "LOT-77") << row;
    }
}

// ---- Scale objects ---------------------------------------------------------

// Whether the raster's band (millimetres) holds no black dot.
bool blank(const std::string& raster, int x0, int y0, int x1, int y1)
{
    const int dotsPerMm = kDensity / 10;
    for (int y = y0 * dotsPerMm; y < y1 * dotsPerMm; ++y)
        for (int x = x0 * dotsPerMm; x < x1 * dotsPerMm; ++x)
            if (!(static_cast<unsigned char>(raster[kRasterHeader + y * kRowBytes + x / 8]) & (0x80 >> (x % 8))))
                return false;
    return true;
}

// A scale object made through its dialog on COM2 at 9600 baud, seven data
// bits, two stop bits and odd parity, beside a Code 128 of a fixed text.
// COM2 is one end of a pseudo-terminal pair; a simulated scale on the other
// end has sent a weight. The engine's job sets the object's line on the
// port (a new pseudo-terminal starts at 38 400 baud, one stop bit, no
// parity) and throws away what the scale sent: no reading is taken, so the
// object prints what composition gives it, which for its source is
// nothing, and the weight appears nowhere on the label.
TEST(DialogsEndToEnd, AScaleObjectSetsItsPortForTheJobAndPrintsNoReading)
{
    namespace serial = platform::serial::testing;
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    serial::PtyPair pty;
    ObjectDialogEnv env;
    openBlankLabel(env);
    std::ofstream(env.dir / "MARQUILL.INI", std::ios::app) << "[Serial Port]\nCOM2=" << pty.second() << "\n";
    const termios fresh = serial::readBack(pty.second());
    ASSERT_EQ(cfgetospeed(&fresh), B38400) << "the pseudo-terminal's own speed, which the job must change";
    ASSERT_EQ(fresh.c_cflag & (CSTOPB | PARODD), 0u);

    auto& scripts = env.runner.scripts;
    const auto portChoice = [](int field, int choice) {
        return press(app::kIdPortFirst + app::kPortFieldStride * field + choice);
    };
    scripts["DIALOG_SCALE"].push_back({press(app::kIdScalePort), type(app::kIdScaleLength, "9"),
                                       press(app::kIdScalePosition), kOk});
    scripts["DIALOG_COM_CONFIG"].push_back(
        {portChoice(0, 1), portChoice(1, 1), portChoice(2, 1), portChoice(3, 2), portChoice(4, 1), kOk});
    scripts["DIALOG_PRINTXY"].push_back(at(50, 50));
    env.frame.FmtCommandFnV(2450 + labelformat::kKindScale);
    scripts["DIALOG_BARCODE"].push_back({{Act::Choose, app::kIdCodeType, "CODE128"},
                                         {Act::Choose, app::kIdCodeModule, moduleText(3)},
                                         kFixed,
                                         kPosition,
                                         kOk});
    scripts["DIALOG_FIX"].push_back(fixed("W-0042"));
    scripts["DIALOG_PRINTXY"].push_back(at(5, 3));
    env.frame.FmtCommandFnV(2452);
    ASSERT_EQ(env.doc().count(), 2u);
    ASSERT_EQ(env.doc().entries()[0].kind(), labelformat::kKindScale);
    // COM2, 9600 baud, 8 - 7 data bits, two stop bits, odd parity.
    EXPECT_EQ(get16(env.record(0), designer::kScalePort), 0x0195);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
    EXPECT_EQ(env.dialogs.missing(), std::vector<std::string>{});
    const fs::path saved = savedAndReopened(env, "scale.fmt");

    // The scale's weight reaches the port before the job; a watcher opened
    // ahead of the engine sees whether it is still there afterwards.
    const int watcher = ::open(pty.second().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const int scale = ::open(pty.first().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(scale, 0);
    const std::string weight = "ST,+012.34kg\r\n";
    ASSERT_EQ(::write(scale, weight.data(), weight.size()), static_cast<ssize_t>(weight.size()));
    pollfd arrived{watcher, POLLIN, 0};
    ASSERT_EQ(::poll(&arrived, 1, 10000), 1) << "the weight never reached the port";

    const std::string raster = rasterOfOneJob(saved);
    EXPECT_EQ(serial::pendingBytes(watcher), 0) << "the job's start throws away what the scale sent";
    ::close(scale);
    ::close(watcher);
    const termios t = serial::readBack(pty.second());
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_NE(t.c_cflag & PARODD, 0u);

    ASSERT_EQ(raster.size(), std::size_t(kRasterHeader + kDots * kRowBytes));
    const std::string pgm =
        writeRasterBand(raster, {.dots = kDots, .density = kDensity, .x0 = 0, .y0 = 0, .x1 = 100, .y1 = 22},
                        env.dir / "code.pgm");
    std::vector<std::pair<std::string, std::string>> byZxing;
    for (const auto& r : cubemark::testing::zxing(pgm)) byZxing.emplace_back(r.format, r.text);
    EXPECT_EQ(byZxing, (std::vector<std::pair<std::string, std::string>>{{"Code128", "W-0042"}}));
    EXPECT_TRUE(blank(raster, 0, 25, 100, 100)) << "nothing below the symbol: the scale object printed no reading";
}

}  // namespace
}  // namespace designer::testing
