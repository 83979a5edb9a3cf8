// The print-condition dialog on the offscreen platform over the engine
// built into the designer and the test plug-ins: OK binds the chosen model
// and writes the settings file, Cancel leaves the bound plug-in, the
// engine's checks keep the dialog open, a type nobody offers falls to the
// first plug-in model, and a screenshot of the dialog to look at.
#include "condition_dialog.h"
#include "common/yvlib.h"
#include "condition_lists.h"
#include "condition_rules.h"
#include "designer_env.h"
#include "dialog_table.h"
#include "platform/ini.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "print.h"
#include "printengine/builtin.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace designer::condition {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace pe = printengine;
using designer::testing::RecordingMessages;

// Sets up one dialog run: a settings file, a plug-in folder and an engine with no plug-in bound.
// The members' order matters, because seams holds references to messages and header and so must be
// initialised after them. The openPrinter hook captures this, so an environment must stay where it
// was built.
struct DialogEnv {
    platform::testing::TempDir dir;
    RecordingMessages messages;
    labelformat::FmtHeader header;
    ConditionSeams seams{.messages = messages, .header = header};
    // One entry for each printer the dialog asks to open, with its type and whether that went
    // well. An empty list means that no opening was tried.
    std::vector<std::pair<std::uint16_t, bool>> opened;

    // In the default list 259 and 268 have a plug-in in the folder below, while 300 has none,
    // which is the type nobody offers.
    explicit DialogEnv(const char* typeList = "1,259,268,300")
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the settings are pointed at it.
        std::ofstream(dir.path() / "MARQUILL.INI") << "[System Data]\r\nPrinterTypeList=" << typeList << "\r\n";
        designer::testing::useIniIn(dir.path());
        fs::create_directory(dir.path() / "plugins");
        // The first two libraries serve the same type, 259, so that a choice between plug-ins of
        // one type comes up in every default environment.
        for (const char* name : {"libYVPRTEST259A.so", "libyvprtest259b.so", "libYVPRTEST268.so"})
            fs::copy_file(fs::path(WMS_TEST_PLUGIN_DIR) / name, dir.path() / "plugins" / name);
        pe::setPlugInFolder(dir.path() / "plugins");
        seams.openPrinter = [this](std::uint16_t type, bool ok) { opened.emplace_back(type, ok); };
        // The engine is one object for the whole process. Whatever an earlier test left bound is
        // released first and then overwritten with an empty record, so the order of the tests
        // makes no difference.
        pe::FreePrinterPlugInFnBL(&print::builtInEngine().plugIn);
        print::builtInEngine().plugIn = pe::PrinterPlugIn{};
    }
    ~DialogEnv()
    {
        // The body of a destructor runs before the members go, so the plug-in is released while
        // the folder with its library still exists.
        pe::FreePrinterPlugInFnBL(&print::builtInEngine().plugIn);
        print::builtInEngine().plugIn = pe::PrinterPlugIn{};
        pe::setPlugInFolder({});
    }
    // As the designer holds the engine after opening a format of the type:
    // its condition current, its plug-in bound and its printer data read.
    void formatOpenedOn(std::uint16_t type)
    {
        pe::BuiltInState& e = print::builtInEngine();
        e.condition.type = type;
        e.condition.printerNo = 1;
        // Types from 256 up get their plug-in here: 259 binds one, whereas 3, 15 and 170 leave the
        // empty record of the constructor.
        if (type >= 256) pe::FindPrinterPlugInFnBL(type, &e.plugIn);
        e.printData.type = type;
        e.printData.printerNo = 1;
        // The loader is handed nothing but this record, so type and printer number have to be in
        // it before the call.
        pe::LoadPrinterDataFnV(&e.printData);
    }
    std::string setting(const char* key)
    {
        // A missing key reads as empty text. That is how the tests see that the dialog has written
        // nothing.
        return platform::ini::readString((dir.path() / "MARQUILL.INI").string(), "Print Condition", key, "");
    }
};

// A condition the test models accept: the speed of 100 lies within their 70 to 200 and the
// contrast of 50 is exactly their limit. Fields not set here keep the defaults of the structure.
labelformat::PrintConditionBytes conditionOf(std::uint16_t type)
{
    labelformat::PrintConditionBytes c;
    c.printerType = type;
    c.speed = 100;
    c.contrast = 50;
    c.cutCount = 1;
    c.printerNumber = 1;
    return c;
}

void click(QDialog& d, int id)
{
    // The cast gives null for a missing item as well as for one that is no button. Push buttons,
    // check boxes and radio buttons all pass. The assertion leaves this helper alone, and the
    // calling script goes on.
    auto* b = qobject_cast<QAbstractButton*>(ui::dialogItem(&d, id));
    ASSERT_NE(b, nullptr) << id;
    b->click();
}

// The printer types of the settings' list, as the dialog reads them.
std::vector<std::uint16_t> loadedTypeList()
{
    // The loader fills the front of this array and returns how many entries it wrote. The rest
    // stays uninitialised and must not be read, hence the range ending at the count.
    std::uint16_t offered[pe::kMostOfferedTypes];
    const std::uint16_t count = pe::LoadPrinterTypeListFnSW(offered);
    return {offered, offered + count};
}

// Gives the index of the printer line with exactly this text. A result of -1 stands for a line
// that is not there and also for a missing combo box.
int lineOf(QDialog& d, const char* text)
{
    auto* combo = qobject_cast<QComboBox*>(ui::dialogItem(&d, kPrinter));
    return combo ? combo->findText(QString::fromUtf8(text)) : -1;
}

TEST(ConditionDialog, OkBindsTheChosenModelAndWritesTheSettings)
{
    DialogEnv env;
    labelformat::PrintConditionBytes c = conditionOf(259);
    // The exec hook stands in for the modal loop. It gets the finished dialog, works its controls
    // and returns the result code that CondDialogFnSL then acts on.
    env.seams.exec = [](QDialog& d) {
        const int line = lineOf(d, "Test printer 268");
        // An EXPECT, since the fatal assertions need a function returning void and this hook
        // returns an int.
        EXPECT_GE(line, 0);
        // The printer is chosen before the contrast is typed, because a change of model brings in
        // that model's defaults and would replace the text.
        ui::setComboSelection(&d, kPrinter, line);
        // The test models' default contrast lies above what they take.
        ui::setItemText(&d, kContrast, "40");
        click(d, app::kIdOk);
        return d.result();
    };
    ASSERT_EQ(CondDialogFnSL(nullptr, c, env.seams), 1);
    EXPECT_EQ(c.printerType, 268);
    EXPECT_EQ(env.setting("PrinterType"), "268");
    // No format was opened in this test, so the engine began without a plug-in and the one found
    // here was bound by OK.
    ASSERT_TRUE(print::builtInEngine().plugIn.bound());
    EXPECT_TRUE(print::builtInEngine().plugIn.servesType(268));
    // Comparing the whole list also proves that the printer was opened just once, and not for the
    // model 259 shown at the start.
    EXPECT_EQ(env.opened, (std::vector<std::pair<std::uint16_t, bool>>{{268, true}}));
}

TEST(ConditionDialog, CancelAfterTryingOtherPrintersKeepsTheBoundPlugIn)
{
    DialogEnv env;
    env.formatOpenedOn(259);
    ASSERT_TRUE(print::builtInEngine().plugIn.bound());
    // The module handle identifies the loaded library. It is kept for comparison, as another
    // plug-in bound in its place would have another handle.
    void* module = print::builtInEngine().plugIn.module;
    labelformat::PrintConditionBytes c = conditionOf(259);
    // The comparison below uses the encoded bytes, so it covers every field that goes into a
    // format and not just the printer type.
    const labelformat::PrintConditionBytes before = c;
    env.seams.exec = [](QDialog& d) {
        // The row of switches ends on 268, a type other than the bound 259. A dialog that left its
        // last trial bound would therefore show up in the module handle.
        ui::setComboSelection(&d, kPrinter, lineOf(d, "Test printer 268"));
        ui::setComboSelection(&d, kPrinter, lineOf(d, "Test printer 259 A"));
        ui::setComboSelection(&d, kPrinter, lineOf(d, "Test printer 268"));
        click(d, app::kIdCancel);
        return d.result();
    };
    EXPECT_EQ(CondDialogFnSL(nullptr, c, env.seams), 0);
    EXPECT_EQ(labelformat::encodeCondition(c), labelformat::encodeCondition(before));
    EXPECT_EQ(print::builtInEngine().plugIn.module, module);
    EXPECT_EQ(print::builtInEngine().condition.type, 259);
    EXPECT_EQ(env.setting("PrinterType"), "");
}

// A format of the raster type, with the settings' built-in list of a
// fresh installation: the dialog shows what the format holds, and Cancel
// or Escape leaves the format, the settings and the printer alone.
TEST(ConditionDialog, ARasterFormatShowsItsOwnValuesAndCancelChangesNothing)
{
    // Each way out gets its own environment, so the second pass starts from an untouched settings
    // file and an empty list of openings.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        DialogEnv env(GetDefPrinterTypeList());
        env.formatOpenedOn(170);
        labelformat::PrintConditionBytes c = conditionOf(170);
        // A contrast other than the 50 of conditionOf, so that the 30 found in the field can be
        // traced to this record.
        c.contrast = 30;
        const labelformat::PrintConditionBytes before = c;
        // No answer is queued, as no box is expected. What it records is checked after the dialog
        // has closed.
        ui::ScriptedResponder boxes;
        env.seams.exec = [&](QDialog& d) {
            auto* combo = qobject_cast<QComboBox*>(ui::dialogItem(&d, kPrinter));
            EXPECT_EQ(combo->currentText().toStdString(), "ラベルラスタ出力 (ファイル・メモリ)");
            EXPECT_GE(lineOf(d, "CUPS の通常使うプリンタ"), 0) << "the default CUPS queue, by what it is";
            EXPECT_EQ(ui::itemText(&d, kSpeed).value_or(""), "100");
            EXPECT_EQ(ui::itemText(&d, kContrast).value_or(""), "30");
            // Escape is sent as a key event and takes the path through QDialog's own key handling,
            // not through the Cancel button.
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                click(d, app::kIdCancel);
            return d.result();
        };
        EXPECT_EQ(CondDialogFnSL(nullptr, c, env.seams), 0);
        EXPECT_EQ(labelformat::encodeCondition(c), labelformat::encodeCondition(before));
        EXPECT_EQ(env.setting("PrinterType"), "");
        EXPECT_TRUE(env.opened.empty()) << "no printer opened, none to complain";
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST(ConditionDialog, TwoPlugInsOfOneTypeShowTheFirstFoundOnly)
{
    DialogEnv env;
    labelformat::PrintConditionBytes c = conditionOf(259);
    std::vector<std::string> lines;
    env.seams.exec = [&](QDialog& d) {
        auto* combo = qobject_cast<QComboBox*>(ui::dialogItem(&d, kPrinter));
        // The lines are copied out while the hook runs, because the dialog need not exist any more
        // when the counts are checked.
        for (int i = 0; i < combo->count(); ++i) lines.push_back(combo->itemText(i).toStdString());
        EXPECT_EQ(combo->currentText().toStdString(), "Test printer 259 A");
        click(d, app::kIdCancel);
        return d.result();
    };
    CondDialogFnSL(nullptr, c, env.seams);
    // The file names differ first in the letter after "lib". An upper-case Y (0x59) sorts before a
    // lower-case y (0x79), so build A is found first and gives the line of type 259.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Test printer 259 A"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Test printer 259 B"), 0);
}

TEST(ConditionDialog, ATypeNobodyOffersFallsToTheFirstPlugInModelWithItsDefaults)
{
    DialogEnv env;
    labelformat::PrintConditionBytes c = conditionOf(300);
    // A marker no test model could have as its speed, since they start at 70. If it survived the
    // fall to another model, OK would be refused as too slow.
    c.speed = 7;
    env.seams.exec = [](QDialog& d) {
        auto* combo = qobject_cast<QComboBox*>(ui::dialogItem(&d, kPrinter));
        // Type 300 stands in the settings' list and still gets no line, not even its bare number.
        EXPECT_EQ(combo->findText("300"), -1);
        EXPECT_EQ(combo->currentText().toStdString(), "Test printer 259 A");
        // The model's own default contrast would be refused, so a value below the limit of 50 is
        // typed before OK.
        ui::setItemText(&d, kContrast, "40");
        click(d, app::kIdOk);
        return d.result();
    };
    ASSERT_EQ(CondDialogFnSL(nullptr, c, env.seams), 1);
    EXPECT_EQ(c.printerType, 259);
    EXPECT_NE(c.speed, 7) << "the model's default speed";
}

// One entry the engine must refuse: the control it is typed into, the text, and the number of the
// message that has to appear.
struct RefusalCase {
    const char* name;
    int field;
    const char* text;
    std::uint16_t message;
};
WMS_CASE_PRINTS_NAME(RefusalCase)

// The test models take 70 to 200 mm/s and a contrast up to 50.
const RefusalCase kRefusals[] = {
    {"SpeedAboveTheModels", kSpeed, "250", 40027},
    {"SpeedBelowTheModels", kSpeed, "20", 40028},
    {"ContrastTooHighForTheSpeed", kContrast, "70", 40029},
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, KeepTheDialogOpenWithTheValues)
{
    DialogEnv env;
    ui::ScriptedResponder boxes;
    // One answer is queued for the one box that the refused OK brings up.
    boxes.then(std::nullopt);
    env.formatOpenedOn(268);
    labelformat::PrintConditionBytes c = conditionOf(268);
    bool stayed = false;
    std::string kept;
    env.seams.exec = [&](QDialog& d) {
        ui::setItemText(&d, GetParam().field, GetParam().text);
        click(d, app::kIdOk);
        // A refused OK leaves the result at something other than Accepted. This and the field's
        // text must be read before Cancel closes the dialog.
        stayed = d.result() != QDialog::Accepted;
        kept = ui::itemText(&d, GetParam().field).value_or("");
        click(d, app::kIdCancel);
        return d.result();
    };
    EXPECT_EQ(CondDialogFnSL(nullptr, c, env.seams), 0);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, GetParam().text);
    // A fatal check, because the text of the first box is read below.
    ASSERT_EQ(boxes.shown().size(), 1u);
    char text[512] = "";
    // The expected wording is looked up by its number and searched for within the box, so the test
    // does not depend on the wording itself.
    GetErrorMessageFnPUB(GetParam().message, text);
    EXPECT_NE(boxes.shown()[0].text.find(platform::text::utf8(text)), std::string::npos) << boxes.shown()[0].text;
    // In the first case 250 was typed and in the second 20, yet the caller's condition still holds
    // 100.
    EXPECT_EQ(c.speed, 100);
}

INSTANTIATE_TEST_SUITE_P(ConditionDialog, Refusals, ::testing::ValuesIn(kRefusals), platform::testing::CaseName{});

// The plug-in takes part from the dialog's start on (phase 1 of the
// opening): the RZ74 plug-in hides the ribbon saving its printers lack
// and shows its own defaults of the optional numbers.
TEST(ConditionDialog, ThePlugInsCallbackAdjustsTheDialogAsItOpens)
{
    DialogEnv env;
    const fs::path plugIns = env.dir.path() / "plugins";
    // Both test plug-ins of type 259 have to go before the format is opened. Otherwise build A
    // might be found for that type instead of the plug-in under test.
    for (const char* name : {"libYVPRTEST259A.so", "libyvprtest259b.so"}) fs::remove(plugIns / name);
    fs::copy_file(fs::path(WMS_RZ74_PLUGIN_DIR) / "libYVPRRZ74S.so", plugIns / "libYVPRRZ74S.so");
    env.formatOpenedOn(259);
    labelformat::PrintConditionBytes c = conditionOf(259);
    // Empty at first, so the check for false cannot pass when the hook never ran.
    std::optional<bool> ribbonShown;
    std::string cutDefault;
    env.seams.exec = [&](QDialog& d) {
        ribbonShown = ui::itemShown(&d, kBit6);
        cutDefault = ui::itemText(&d, kDefault1).value_or("");
        click(d, app::kIdCancel);
        return d.result();
    };
    EXPECT_EQ(CondDialogFnSL(nullptr, c, env.seams), 0);
    EXPECT_EQ(ribbonShown, std::optional<bool>(false));
    EXPECT_EQ(cutDefault, "463");
}

// With no settings dialog of the caller's, the button opens the type's own
// settings page on the header, through the same exec: the parallel port's
// page for type 3, and 40133 for a label without a size.
TEST(ConditionDialog, SettingsButtonOpensTheTypesOwnSettingsPage)
{
    for (const bool sized : {true, false}) {
        DialogEnv env("3");
        env.formatOpenedOn(3);
        // A size of zero is the label without a size: the button must then report the error and
        // open no page.
        env.header.sheetWidth = sized ? 500 : 0;
        env.header.sheetHeight = sized ? 300 : 0;
        labelformat::PrintConditionBytes c = conditionOf(3);
        std::vector<std::string> shown;
        env.seams.exec = [&](QDialog& d) {
            shown.push_back(d.objectName().toStdString());
            // The settings page arrives through this same hook as the second call. It is turned
            // away at once, so the clicks below happen on the condition dialog alone. The cast
            // gives both returns the type int, as the lambda's deduced return type requires.
            if (shown.size() > 1) return static_cast<int>(QDialog::Rejected);
            // A click on a disabled button does nothing in Qt, so the button is enabled by hand
            // whatever the rules for type 3 say.
            ui::enableItem(&d, kSettings, true);
            click(d, kSettings);
            click(d, app::kIdCancel);
            return d.result();
        };
        EXPECT_EQ(CondDialogFnSL(nullptr, c, env.seams), 0);
        ASSERT_FALSE(shown.empty());
        // The first name is the condition dialog itself and is left out. The check above makes
        // sure that there is one to skip.
        const std::vector<std::string> pages(shown.begin() + 1, shown.end());
        EXPECT_EQ(pages, sized ? std::vector<std::string>{"DIALOG_DUMB"} : std::vector<std::string>{}) << sized;
        EXPECT_EQ(env.messages.errors, sized ? std::vector<std::uint16_t>{} : std::vector<std::uint16_t>{40133})
            << sized;
    }
}

// After the printer settings (and the maintenance behind them) the
// defaults and number B show as they left them, so that OK reads those.
TEST(ConditionDialog, AfterThePrinterSettingsTheNumbersShowWhatTheMaintenanceLeft)
{
    DialogEnv env("15");
    env.formatOpenedOn(15);
    labelformat::PrintConditionBytes c = conditionOf(15);
    // Number B is held one higher than the field shows it: 801 appears as 800, and the 1235 set
    // below appears as 1234.
    c.secondOptionValue = 801;
    // Stands in for the printer settings and changes the engine's state as the maintenance would,
    // once the default for number B and once the number itself.
    env.seams.printerSettings = [](QWidget*, std::uint16_t type) {
        EXPECT_EQ(type, 15);
        print::builtInEngine().portParams.at(pe::kParamPosition5) = 1234;
        print::builtInEngine().condition.override2 = 1235;
    };
    std::optional<std::string> before, numberB, defaultB;
    env.seams.exec = [&](QDialog& d) {
        before = ui::itemText(&d, kOverride2);
        // The click returns after the settings hook has run, so the next two reads see the
        // refreshed fields.
        click(d, kSettings);
        numberB = ui::itemText(&d, kOverride2);
        defaultB = ui::itemText(&d, kDefault2);
        click(d, app::kIdCancel);
        return d.result();
    };
    CondDialogFnSL(nullptr, c, env.seams);
    EXPECT_EQ(before, std::optional<std::string>{"800"});
    EXPECT_EQ(numberB, std::optional<std::string>{"1234"});
    EXPECT_EQ(defaultB, std::optional<std::string>{"1234"});
}

TEST(ConditionDialog, ScreenshotOfAPlugInPrinter)
{
    DialogEnv env;
    labelformat::PrintConditionBytes c = conditionOf(268);
    // The picture goes to the general temporary folder and not into the environment's own, so that
    // it is still there to look at afterwards.
    const fs::path shot = fs::path(::testing::TempDir()) / "condition_dialog.png";
    env.seams.exec = [&](QDialog& d) {
        d.show();
        EXPECT_TRUE(d.grab().save(QString::fromStdString(shot.string())));
        click(d, app::kIdCancel);
        return d.result();
    };
    CondDialogFnSL(nullptr, c, env.seams);
    EXPECT_TRUE(fs::exists(shot));
}

// A fresh installation laid out by make-install from this build carries
// every printer plug-in the build makes, and with the settings' built-in
// list of a fresh installation both the designer's printer list and the
// engine offer their types.
TEST(ConditionDialog, AMakeInstallRootOffersEveryPlugInPrinterType)
{
    DialogEnv env(GetDefPrinterTypeList());
    const fs::path root = env.dir.path() / "site";
    // The paths stand in single quotes so that blanks in them reach the script intact. Output and
    // errors both go to a log beside the new installation.
    const std::string command = std::string("'") + WMS_MAKE_INSTALL + "' '" + root.string() + "' --build '" +
                                WMS_BUILD_DIR + "' > '" + (env.dir.path() / "make-install.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // From here on the engine searches the installed folder and no longer the test plug-ins that
    // the environment copied.
    pe::setPlugInFolder(root / "Exe");
    // In ascending order, because the types found are sorted before the comparison.
    const std::vector<std::uint16_t> plugInTypes{258, 259, 265, 266, 268, 269};

    PlugInList list;
    list.scan(root / "Exe");
    std::vector<std::uint16_t> found = list.types();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, plugInTypes);
    std::vector<std::string> texts;
    // Lines of built-in printers carry -1 as their plug-in and are passed over. What remains
    // should be one line for each type above.
    for (const PrinterLine& l : printerLines(offeredTypes(loadedTypeList(), list.types()), list))
        if (l.plugIn >= 0) texts.push_back(l.text);
    EXPECT_EQ(texts.size(), plugInTypes.size());

    labelformat::PrintConditionBytes c = conditionOf(170);
    std::vector<std::string> missing;
    // Missing lines are collected and compared with an empty list, so a failure names all of them
    // at once.
    env.seams.exec = [&](QDialog& d) {
        for (const std::string& text : texts)
            if (lineOf(d, text.c_str()) < 0) missing.push_back(text);
        click(d, app::kIdCancel);
        return d.result();
    };
    EXPECT_EQ(CondDialogFnSL(nullptr, c, env.seams), 0);
    EXPECT_EQ(missing, std::vector<std::string>{}) << "not in the designer's printer list";

    for (const std::uint16_t type : plugInTypes) {
        // A fresh record for each type, released before the next search, so that no result leans
        // on the plug-in found before it.
        pe::PrinterPlugIn record;
        EXPECT_EQ(pe::FindPrinterPlugInFnBL(type, &record), 1) << "the engine finds no plug-in of type " << type;
        pe::FreePrinterPlugInFnBL(&record);
    }
}

}  // namespace
}  // namespace designer::condition
