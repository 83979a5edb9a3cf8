// The dialogs of each build on the offscreen platform: message boxes and
// prompts answered by script, buttons pressed by id; what each button
// asks of the printer is what the test's printer saw.
#include "dialog_driver.h"
#include "fixture.h"
#include "host_dialog.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "platform/ui/prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <fstream>
#include <functional>

namespace rz74::testing {
namespace {

namespace ui = platform::ui;
using ui::Button;

// Runs the plug-in's dialogs against a scripted printer, with a fresh plug-in and settings file
// per test. A test first queues the answers for boxes and prompts and arms whenShown for the
// dialogs to come, then makes a call into the plug-in. That call returns once its dialog is
// closed, so the presses happen inside it, from the watchers' timers. Afterwards the test compares
// the boxes shown, the settings file and the requests the printer received. start has to run
// first, as it makes the plug-in, the watchers' owner and the site's codes; finish drops watchers
// whose dialog did not come.
class Dialogs : public ::testing::TestWithParam<BuildRow>, public DialogRun {
protected:
    void SetUp() override { start(GetParam(), "DIALOG_RZ74SE"); }
    void TearDown() override { finish(); }
};

// A job of size 0 by 0 stands for no open format. The setup then returns 0 instead of the 1 the
// other tests expect, after one box that gives the reason.
TEST_P(Dialogs, SetupNeedsAFormat)
{
    Job none(0, 0);
    boxes.then(Button::Ok);
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &none.info), 0);
    EXPECT_TRUE(hasText(boxes, "フォーマットを開いていないので"));
}

TEST_P(Dialogs, SettingsTakeTheTypedAddressOrSerial)
{
    const bool usb = GetParam().usb;
    boxes.then(Button::Ok);  // the refusal of an empty address or serial
    whenShown("DIALOG_RZ74SE", [usb](QWidget* d) {
        ui::setItemText(d, usb ? 6926 : 6101, usb ? "0" : "0.0.0.0");
        click(d, 1);
        // The refusal must leave the dialog open, since the second value is typed into the same
        // dialog and not into a new one.
        EXPECT_TRUE(d->isVisible()) << "refused, the dialog stays";
        ui::setItemText(d, usb ? 6926 : 6101, usb ? "7" : "127.0.0.9");
        click(d, 1);
    });
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    EXPECT_TRUE(hasText(boxes, usb ? "USBシリアルNo.を設定してください！" : "IP アドレスを設定してください！"));
    const std::string ini = plugin->readIni();
    EXPECT_NE(ini.find(usb ? "USBPORT00=7" : "RZ00=7F000009#1#000#10#"), std::string::npos) << ini;
}

// One press in the sensor dialog has to reach three places: the text shown, the printer and the
// job's condition. The test follows the step from 463 to 464 through all of them.
TEST_P(Dialogs, TheSensorDialogMovesTheCutPositionThatPrintsGoWith)
{
    // Both watchers are armed before the setup call. The sensor dialog opens from the press of
    // 6003 in the settings dialog, so its watcher simply keeps polling until then.
    whenShown("DIALOG_SENSOR", [](QWidget* s) {
        EXPECT_EQ(ui::itemText(s, 6065), "463");
        click(s, 6069);
        EXPECT_EQ(ui::itemText(s, 6065), "464");
        click(s, 2);
    });
    whenShown("DIALOG_RZ74SE", [](QWidget* d) {
        click(d, 6003);
        click(d, 2);
    });
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    const auto requests = plugin->printer.requests();
    std::vector<std::string> seen;
    for (const auto& r : requests) seen.push_back(r.letters + r.fields);
    // Requests are compared as letters and fields joined, in order. The last, CPS1+, is the single
    // step up; those before it change nothing the test looks at, but an added or missing request
    // fails the comparison.
    const std::vector<std::string> expected = {"CPS00", "STS", "GMS0000000000", "GMS1000000000", "CPS1+"};
    EXPECT_EQ(seen, expected);
    // The condition holds the position plus one, so that 0 can mean that no position is kept. The
    // 464 on the screen is therefore 465 here.
    EXPECT_EQ(job.condition.override1, 465) << "the position plus one";
}

// The code 000 differs from the 731 that start has set, so the press of 6306 must not bring up the
// maintenance dialog.
TEST_P(Dialogs, AWrongAccessCodeOpensNothing)
{
    prompts.then(std::string("000"));
    bool opened = false;
    // This watcher is expected to stay idle. Should the dialog open after all, it notes that and
    // closes it, so the test fails on the flag instead of hanging in an open dialog.
    whenShown("DIALOG_MAINTENANCE", [&opened](QWidget* m) {
        opened = true;
        click(m, 2);
    });
    whenShown("DIALOG_RZ74SE", [](QWidget* d) {
        click(d, 6306);
        click(d, 2);
    });
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    EXPECT_FALSE(opened);
}

// The built-in codes are gone: a site without a code of its own is told,
// in Japanese, how to set one, and no code is asked for; with a code set
// the old built-in one is a wrong one.
TEST_P(Dialogs, ASiteWithoutACodeIsToldHowToSetOne)
{
    // start has already stored both codes, so the whole section is removed to get a site without
    // any. It is asserted, because with the codes still there the rest would test something else.
    ASSERT_TRUE(
        platform::ini::deleteSection((plugin->root / "Ini" / "MARQUILL.INI").string(), designer::kAccessSection));
    boxes.then(Button::Ok);
    int opened = 0;
    whenShown("DIALOG_RZ74SE", [&opened](QWidget* d) {
        whenShown("DIALOG_MAINTENANCE", [&opened](QWidget* m) {
            ++opened;
            click(m, 2);
        });
        click(d, 6306);
        click(d, 2);
    });
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(hasText(boxes, "コマンド「YvAccessCode maintenance」で3桁のコードを設定")) << boxes.shown().size();
    // Without a stored code there is nothing to compare with, so the box has to come in place of
    // the prompt and not after it.
    EXPECT_TRUE(prompts.shown().empty()) << "no code was asked for";
}

// A wrong code waits: the next try within the wait is refused unasked, and
// says how long is left; the code itself is never in the settings file.
TEST_P(Dialogs, AWrongCodeMakesTheNextTryWait)
{
    // Replaces the 731 set by start, which makes 731 a wrong code from here on.
    setCode(designer::AccessCode::Maintenance, "246");
    // Two answers are queued but one is used. The second try falls within the wait and is refused
    // before the prompt, so 246 stays in the queue and the count of prompts below is 1.
    prompts.then(std::string("731")).then(std::string("246"));
    boxes.then(Button::Ok).then(Button::Ok);
    int opened = 0;
    whenShown("DIALOG_RZ74SE", [&opened](QWidget* d) {
        whenShown("DIALOG_MAINTENANCE", [&opened](QWidget* m) {
            ++opened;
            click(m, 2);
        });
        click(d, 6306);  // the old built-in code
        // This press has to follow the wrong try at once. The wait named in the box is 1 second,
        // and a pause here would let the prompt come up again.
        click(d, 6306);  // the right one, within the wait
        click(d, 2);
    });
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(hasText(boxes, "アクセスコードが違います。1 秒待ってから"));
    EXPECT_TRUE(hasText(boxes, "前回のアクセスコードが違っていました。"));
    EXPECT_EQ(prompts.shown().size(), 1u) << "the try within the wait was not asked for";
    EXPECT_EQ(plugin->readIni().find("=246\n"), std::string::npos) << "the code itself is never stored";
}

// Two fields are wrong at once: 100 where 0 to 99 is allowed, and 99999 in control 6022. One box,
// naming the first of them, shows that the check ends there and that nothing is written before all
// fields have passed.
TEST_P(Dialogs, MaintenanceStopsAtTheFirstFieldOutOfRange)
{
    boxes.then(Button::Ok);
    throughMaintenance([](QWidget* m) {
        ui::setItemText(m, 6702, "100");
        ui::setItemText(m, 6022, "99999");
        click(m, 1);
        EXPECT_TRUE(m->isVisible());
    });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("パラメータ「37)剥離：」は、0～99の数値を入力して下さい。"), std::string::npos)
        << boxes.shown()[0].text;
    // Stored values stand between number signs, so the search for the refused 100 includes them
    // and does not hit digits inside a longer value.
    EXPECT_EQ(plugin->readIni().find("#100#"), std::string::npos) << "nothing saved";
}

// Follows one field from its control to its place in the stored line. Control 6702 holds parameter
// 14, and the place is found by counting separators, so a value stored one field too early or too
// late fails.
TEST_P(Dialogs, MaintenanceSavesItsFields)
{
    throughMaintenance([](QWidget* m) {
        ui::setItemText(m, 6702, "42");
        click(m, 1);
    });
    // Parameter 14 is the fifteenth value after the four block fields, 8 and 12 not stored.
    const std::string ini = plugin->readIni();
    const std::size_t at = ini.find("RZ00=");
    ASSERT_NE(at, std::string::npos);
    // The text runs from behind the five characters of RZ00= to the end of the line, which takes
    // the key and the line break off.
    std::string text = ini.substr(at + 5, ini.find('\n', at) - at - 5);
    int field = 0;
    std::size_t pos = 0;
    // Sixteen separators are passed: the four block fields and the twelve stored parameters before
    // number 14, which are 0 to 13 without 8 and 12. pos then stands on the first character of
    // parameter 14.
    for (; field < 4 + 13 - 1; ++field) pos = text.find('#', pos) + 1;
    EXPECT_EQ(text.substr(pos, 2), "42") << text;
}

// Goes through the defaults, one refusal, the controls that depend on each other and the saved
// result in one visit to the dialog. The file is read back with the plug-in's own reader, so the
// positions in the block can be checked directly.
TEST_P(Dialogs, MaintenanceSavesTheRibbonTheHeadCheckAndThePosition)
{
    boxes.then(Button::Ok);
    // The head's dots over its dots per millimetre.
    const std::string headMm = std::to_string(plugin->head().headWidth * 10 / plugin->head().scale);
    throughMaintenance([&headMm](QWidget* m) {
        EXPECT_EQ(ui::itemChecked(m, 6001), true) << "the error display's default";
        EXPECT_EQ(ui::itemChecked(m, 6018), true) << "the whole label checked by default";
        EXPECT_EQ(ui::itemEnabled(m, 6022), true);
        EXPECT_EQ(ui::itemText(m, 6777), headMm) << "the head width in mm";
        // 131 is one above the highest ribbon width of 130. The box queued above answers this
        // refusal, and 120 then replaces the value in the same dialog.
        ui::setItemText(m, 6778, "131");
        click(m, 1);
        EXPECT_TRUE(m->isVisible()) << "the ribbon width out of range";
        ui::setItemText(m, 6778, "120");
        ui::setItemText(m, 6779, "7");
        ui::checkItem(m, 20708, true);
        ui::checkItem(m, 6001, false);
        // Choosing no check has to take its details with it: the count and 6021 are disabled and
        // the choice of the whole label is cleared. In the saved settings this shows as parameter
        // 16 being 0.
        click(m, 6017);
        EXPECT_EQ(ui::itemEnabled(m, 6022), false) << "no count without a check";
        EXPECT_EQ(ui::itemEnabled(m, 6021), false);
        EXPECT_EQ(ui::itemChecked(m, 6018), false);
        // The selection is moved relative to where it stands, so the test need not know which
        // entry means zero. Five entries back from the default is saved as x = -5, and three
        // forward in the other box as y = 3.
        ui::setComboSelection(m, 6801, ui::comboSelection(m, 6801).value_or(0) - 5);
        ui::setComboSelection(m, 6803, ui::comboSelection(m, 6803).value_or(0) + 3);
        click(m, 1);
    });
    EXPECT_TRUE(hasText(boxes, "パラメータ「19)ﾘﾎﾞﾝ幅」は、0～130の数値を入力して下さい。"));
    const std::string ini = plugin->readIni();
    const std::size_t at = ini.find("RZ00=");
    ASSERT_NE(at, std::string::npos);
    const std::string text = ini.substr(at + 5, ini.find('\n', at) - at - 5);
    const proto::HeadModel& head = plugin->head();
    // The last argument differs between wide and narrow builds and has to fit the head, as the
    // text is read against that build's layout.
    const proto::ReadSettings r = proto::readSettings(head, text, GetParam().wide ? "1#440#830" : "1#220#415");
    ASSERT_EQ(r.state, proto::TextState::Read) << r.why;
    // Positions are given once and turned into those of the build's own block by head.at, so the
    // same numbers serve builds whose blocks are laid out differently.
    const auto byte = [&](int offset12, std::size_t n) {
        return r.settings.block.substr(std::size_t(head.at(offset12)), n);
    };
    EXPECT_EQ(byte(37, 3), "120");
    // The 7 typed is stored as 07: numbers in the block are filled with zeros to their fixed
    // width, as the fields after them are found by position.
    EXPECT_EQ(byte(40, 2), "07");
    EXPECT_EQ(byte(21, 1), "1");
    EXPECT_EQ(byte(26, 1), "0");
    EXPECT_EQ(r.settings.param(head, 16), "0");
    EXPECT_EQ(r.settings.x, -5);
    EXPECT_EQ(r.settings.y, 3);
}

// Feed and print act on the values typed, so they must pass the same range check as saving. Each
// button is pressed once with a bad value and once with a good one, and one request of each kind
// shows that the bad ones sent nothing.
TEST_P(Dialogs, MaintenanceFeedAndPrintSaveFirstAndRunOnlyWithEveryFieldInRange)
{
    const bool wide = GetParam().wide;
    const int width = wide ? 960 : 480, height = wide ? 720 : 360;
    // Set bits are paper, so a buffer of 0xFF is a blank label. It is 40 by 30 mm like the job:
    // 480 dots over 40 mm make 12 per millimetre, and the wide builds have twice that.
    std::vector<std::uint8_t> paper(platform::gdi::bitmapRowBytes(width, 1) * std::size_t(height), 0xFF);
    platform::gdi::HBITMAP bitmap = platform::gdi::createBitmap(width, height, 1, 1, paper.data());
    job.info.labelBitmap = bitmap;
    boxes.then(Button::Ok).then(Button::Ok);
    throughMaintenance([](QWidget* m) {
        ui::setItemText(m, 6702, "100");  // out of range: neither feed nor print
        click(m, 6011);
        click(m, 6012);
        ui::setItemText(m, 6702, "42");
        click(m, 6011);
        // A button is disabled while its request runs. If it stayed disabled, the next presses
        // would have no effect, as a disabled Qt button ignores click.
        EXPECT_EQ(ui::itemEnabled(m, 6011), true) << "the buttons come back";
        ui::setItemText(m, 6063, "2");
        click(m, 6012);
    });
    // The job holds only the handle, so the bitmap has to live until the setup call has returned,
    // and is released here by the test that made it.
    platform::gdi::deleteObject(bitmap);
    EXPECT_EQ(boxes.shown().size(), 2u) << "one refusal per button";
    EXPECT_EQ(count("FES"), 1);
    EXPECT_EQ(count("PRS"), 1);
    EXPECT_EQ(plugin->printer.labelsPrinted(), 1);
    const std::string body = plugin->printer.lastBody();
    const proto::HeadModel& m = plugin->head();
    // Checked first because substr throws when it starts behind the end of the text; a short body
    // then fails with its size instead of an exception.
    ASSERT_GT(body.size(), std::size_t(m.paramOffset(14) + 2));
    EXPECT_EQ(body.substr(std::size_t(m.paramOffset(14)), 2), "42");
    // The 2 typed as the number of labels travels in the body as four digits. One print request
    // carries the whole number, so PRS is counted once above.
    EXPECT_EQ(body.substr(std::size_t(m.at(33)), 4), "0002");
    EXPECT_NE(plugin->readIni().find("#42#"), std::string::npos) << "saved before the feed";
}

// Presses the four buttons of the test dialog one after another and counts one request of each
// kind. The value of the rotary switch comes back from the printer, so the box with the 7 also
// shows that the reply was read.
TEST_P(Dialogs, EachTestButtonSendsItsRequest)
{
    boxes.then(Button::Ok).then(Button::Ok).then(Button::Ok);
    throughMaintenance([](QWidget* m) {
        // The watcher is armed before 6900 is pressed: the test dialog runs inside that press,
        // which returns only when the dialog is closed by its button 2.
        whenShown("DIALOG_RZ74SE_TEST", [](QWidget* t) {
            click(t, 6915);
            click(t, 6916);
            click(t, 6019);
            click(t, 6917);
            click(t, 2);
        });
        click(m, 6900);
    });
    EXPECT_EQ(count("BZS"), 1);
    EXPECT_EQ(count("LES"), 1);
    EXPECT_EQ(count("HLS"), 1);
    EXPECT_EQ(count("RTS"), 1);
    EXPECT_TRUE(hasText(boxes, "ロータリースイッチの値は：7"));
}

// The dialog asks the printer when it opens and writes when it is accepted, which makes two ADS
// requests. The settings file has to follow the change, or the next request would go to the old
// address.
TEST_P(Dialogs, TheAddressDialogReadsAndSetsThePrintersAddress)
{
    if (GetParam().usb) GTEST_SKIP() << "the USB builds have no address";
    boxes.then(Button::Ok);
    throughMaintenance([](QWidget* m) {
        whenShown("DIALOG_RZ74SE_IP", [](QWidget* a) {
            EXPECT_EQ(ui::itemText(a, 6902), "10.74.0.2");
            EXPECT_EQ(ui::itemText(a, 6903), "255.255.255.0");
            EXPECT_EQ(ui::itemText(a, 6918), "00A0B0C0D0E0");
            ui::setItemText(a, 6902, "127.0.0.77");
            click(a, 1);
        });
        click(m, 6919);
    });
    ASSERT_EQ(count("ADS"), 2);
    const auto requests = plugin->printer.requests();
    std::string set;
    // Each ADS overwrites the one before, so after the loop the variable holds the last, the
    // request that sets.
    for (const auto& r : requests)
        if (r.letters == "ADS") set = r.fields;
    EXPECT_EQ(set,
              "1"
              "00A0B0C0D0E0"
              "127000000077"
              "255255255000"
              "010074000001"
              "01");
    EXPECT_TRUE(hasText(boxes, "アドレスが変更されました。"));
    // The same address as stored: 77 is 4D in hexadecimal, so the line starts with 7F00004D.
    EXPECT_NE(plugin->readIni().find("RZ00=7F00004D#"), std::string::npos) << plugin->readIni();
}

// Eleven dots are enough for two full lines and a rest, so the break is seen after the fifth and
// the tenth entry and no further one is needed after the eleventh.
TEST_P(Dialogs, TheHeadBreakListBreaksItsLineAfterEveryFifthDot)
{
    plugin->printer.change([](PrinterState& s) { s.brokenDots = {3, 17, 40, 41, 90, 120, 300, 301, 302, 777, 1000}; });
    boxes.then(Button::Ok).then(Button::Ok).then(Button::Ok);
    throughMaintenance([](QWidget* m) {
        whenShown("DIALOG_RZ74SE_TEST", [](QWidget* t) {
            whenShown("DIALOG_HEAD_EXPIRE", [](QWidget* h) {
                // Positions start at 1, so 0 is the value just below the range and must be refused
                // before anything is sent.
                ui::setItemText(h, 6072, "0");
                click(h, 1);  // out of range
                ui::setItemText(h, 6072, "1100");
                ui::setItemText(h, 6073, "10");
                click(h, 1);
                click(h, 2);
            });
            click(t, 6015);
            click(t, 2);
        });
        click(m, 6900);
    });
    EXPECT_TRUE(hasText(boxes, "パラメータ「検出位置」は、1～"));
    const auto requests = plugin->printer.requests();
    for (const auto& r : requests)
        if (r.letters == "HCS") {
            EXPECT_EQ(r.fields,
                      "0010"
                      "1100"
                      "0020");
        }
    const std::string list = boxes.shown().back().text;
    // rfind with position 0 can match only at the start of the text, so this checks that the list
    // begins with the count.
    EXPECT_EQ(list.rfind("ﾍｯﾄﾞ切れ数:11\n", 0), 0u) << list;
    // The fifth entry, dot 90, ends in a line break and the sixth, dot 120, in a tab: the break
    // depends on the place in the list and not on the dot.
    EXPECT_NE(list.find("切れ位置5:90dot\n切れ位置6:120dot\t"), std::string::npos) << list;
    EXPECT_NE(list.find("切れ位置10:777dot\n切れ位置11:1000dot"), std::string::npos) << list;
}

// The text on the button tells the user whether the motor runs, so it must follow the printer's
// reply and not the press. A refused start leaves the start text, an accepted one changes it, and
// the next press stops the motor and changes it back.
TEST_P(Dialogs, AMotorButtonShowsItsStopTextOnlyOnceThePrinterStarted)
{
    boxes.then(Button::Ok);
    throughMaintenance([this](QWidget* m) {
        whenShown("DIALOG_RZ74SE_TEST", [this](QWidget* t) {
            whenShown("DIALOG_MOTO_TEST", [this](QWidget* motors) {
                // Makes the printer answer MTS with a refusal until the byte is set back to 0
                // below.
                plugin->printer.setReplyByte("MTS", 13, '1');  // the printer refuses
                click(motors, 6015);
                EXPECT_NE(ui::itemText(motors, 6015)->find("開始"), std::string::npos);
                plugin->printer.setReplyByte("MTS", 13, '0');
                click(motors, 6015);
                EXPECT_NE(ui::itemText(motors, 6015)->find("停止"), std::string::npos);
                click(motors, 6015);
                EXPECT_NE(ui::itemText(motors, 6015)->find("開始"), std::string::npos);
                click(motors, 2);
            });
            click(t, 6014);
            click(t, 2);
        });
        click(m, 6900);
    });
    std::vector<std::string> seen;
    for (const auto& r : plugin->printer.requests())
        if (r.letters[0] == 'M') seen.push_back(r.letters + r.fields);
    // MTS21 stands here twice because the refused start was sent too. The last digit is 1 for a
    // start and 0 for a stop; MIS and MES enclose the presses.
    EXPECT_EQ(seen, (std::vector<std::string>{"MIS", "MTS21", "MTS21", "MTS20", "MES"}));
}

// The size of exactly two blocks is the edge case. The end of the file is noticed only by a read
// that returns 0 bytes, and that read still sends a block, so three IDS go out for 1024 bytes.
TEST_P(Dialogs, AFirmwareFileGoesIn512ByteBlocks)
{
    if (GetParam().usb) GTEST_SKIP() << "the USB builds offer no firmware upgrade";
    const fs::path file = plugin->root / "firmware.bin";
    std::string bytes(1024, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values, zero and line breaks included.
    // A transfer that treated the file as text would change it.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + 3);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the dialog reads it.
    std::ofstream(file, std::ios::binary) << bytes;
    boxes.then(Button::Yes).then(Button::Ok);
    throughMaintenance([&](QWidget* m) {
        prompts.then(file.string());
        click(m, 6920);
    });
    EXPECT_EQ(count("INS"), 1);
    EXPECT_EQ(count("IDS"), 3) << "the last block after a read of 0 bytes";
    EXPECT_EQ(count("INE"), 1);
    // The third block had no data of its own and arrives as 512 zero bytes behind the file.
    EXPECT_EQ(plugin->printer.firmware(), bytes + std::string(512, '\0'));
    EXPECT_TRUE(hasText(boxes, "更新データの転送が終了しました。"));
}

// Two ways to install nothing: the empty file is turned away before the printer hears of it, while
// the small one gets as far as INS and is stopped by the printer's error. No data block may follow
// in either case.
TEST_P(Dialogs, AFirmwareFileThatIsEmptyOrRefusedInstallsNothing)
{
    if (GetParam().usb) GTEST_SKIP() << "the USB builds offer no firmware upgrade";
    const fs::path empty = plugin->root / "empty.bin", small = plugin->root / "small.bin";
    std::ofstream(empty, std::ios::binary) << "";
    std::ofstream(small, std::ios::binary) << "abc";
    plugin->printer.change([](PrinterState& s) { s.installResult = 903; });
    boxes.then(Button::Yes).then(Button::Ok).then(Button::Yes).then(Button::Ok);
    throughMaintenance([&](QWidget* m) {
        // The file names are asked through the same queue as the codes. They are added once the
        // maintenance dialog is open, so the code comes first, and they are used in the order of
        // the presses.
        prompts.then(empty.string()).then(small.string());
        click(m, 6920);
        click(m, 6920);
    });
    EXPECT_EQ(count("INS"), 1) << "the empty file sends nothing";
    EXPECT_EQ(count("IDS"), 0);
    EXPECT_TRUE(hasText(boxes, "プログラムインストールできません。"));
}

// One reading of the printer against the distance last stored, both in millimetres, with whether
// the user is asked and what the file holds afterwards.
struct Odometer {
    const char* name;
    std::int64_t printerMm, storedMm;
    bool asked;
    const char* storedAfter;
};

// A longer distance than the stored one is normal and is taken over without a question. A shorter
// one means that the two do not belong together, so the user is asked, and with No the stored
// 250000000 stays although the printer reports 240000000.
TEST_P(Dialogs, TheBodyOdometerIsCheckedWhenTheStatusShows)
{
    const Odometer rows[] = {{"Longer", 300500000, 250000000, false, "PRTDIST00=300500000"},
                             {"ShorterKeptByNo", 240000000, 250000000, true, "PRTDIST00=250000000"}};
    for (const Odometer& o : rows) {
        SCOPED_TRACE(o.name);
        plugin->printer.clearRequests();
        plugin->printer.change([&](PrinterState& s) { s.bodyMm = o.printerMm; });
        const std::string ini = plugin->readIni();
        plugin->writeIni(ini + "[" + GetParam().section + "]\nPRTDIST00=" + std::to_string(o.storedMm) + "\n");
        // A responder for each row, so that the search below sees this row's boxes and not those
        // of the row before.
        ui::ScriptedResponder answers;
        if (o.asked) answers.then(Button::No).then(Button::No);
        throughMaintenance([](QWidget* m) {
            whenShown("DIALOG_DISPLAY", [](QWidget* d) { click(d, 2); });
            click(m, 6720);
        });
        EXPECT_EQ(hasText(answers, "受信した本体走行距離はMarquillが最後に受信した距離よりも短くなっています"),
                  o.asked);
        EXPECT_NE(plugin->readIni().find(o.storedAfter), std::string::npos) << plugin->readIni();
    }
}

// Serial 100 is one above the highest allowed and is refused. After the question is answered with
// Yes, serial 2 goes to the printer and into the settings file, so that both name the same
// printer.
TEST_P(Dialogs, TheUsbSerialNumberDialogSendsUss)
{
    if (!GetParam().usb) GTEST_SKIP() << "only the USB builds";
    boxes.then(Button::Ok).then(Button::Yes).then(Button::Ok);
    throughMaintenance([](QWidget* m) {
        whenShown("DIALOG_RZ_USBPORT", [](QWidget* u) {
            ui::setItemText(u, 6928, "100");
            click(u, 1);  // out of range
            ui::setItemText(u, 6928, "2");
            click(u, 1);
        });
        click(m, 6921);
    });
    const auto requests = plugin->printer.requests();
    ASSERT_EQ(count("USS"), 1);
    for (const auto& r : requests)
        if (r.letters == "USS") {
            EXPECT_EQ(r.fields, "1020");
        }
    EXPECT_TRUE(hasText(boxes, "パラメータ「USBｼﾘｱﾙ番号」は、1～99の数値を入力して下さい。"));
    EXPECT_TRUE(hasText(boxes, "USBシリアル番号が変更されました。"));
    EXPECT_NE(plugin->readIni().find("USBPORT00=2"), std::string::npos);
}

// No link is handed over, so there is nothing to wait for. The close button has to be enabled from
// the start, as it is the way out of the dialog, and the call returns 1 once it is pressed.
TEST_P(Dialogs, TheWaitDialogWithoutALinkOffersOnlyClose)
{
    whenShown("DIALOG_WAIT_FINISH", [](QWidget* w) {
        EXPECT_EQ(ui::itemEnabled(w, 2), true);
        click(w, 2);
    });
    EXPECT_EQ(plugin->waitJobEnd(nullptr, 1, nullptr), 1);
}

// Calls the callback directly, with a bare widget in place of the host's dialog. With peeling
// checked, 150 is above the limit of 100 and the command is held back with 1; at 90 the callback
// returns 0 and leaves the command to the host.
TEST_P(Dialogs, TheConditionDialogRefusesPeelingFasterThan100)
{
    QWidget host;
    // The check box belongs to the host widget, which deletes it; the number given to it is how
    // the callback finds it.
    auto* peel = new QCheckBox(&host);
    ui::setControlId(peel, 20706);
    peel->setChecked(true);
    // The callback gets this as an untyped pointer and reads it by position, so the order and the
    // types of the fields must stay as they are.
    struct {
        std::uint32_t phase, result;
        const std::uint8_t* header;
        PrintCondition* condition;
    } record{0, 0, job.header.data(), &job.condition};
    job.condition.speed = 150;
    boxes.then(Button::Ok);
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host, 0x111, 1, 0, &record), 1);
    EXPECT_EQ(record.result, 1u);
    EXPECT_TRUE(hasText(boxes, "自動剥離の際は「印字速度」70～100mm/sに設定して下さい。"));
    job.condition.speed = 90;
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host, 0x111, 1, 0, &record), 0) << "the host closes the dialog";
}

// The advanced dialog behind its own code: its values stay in the port's
// block until the maintenance dialog saves them.
TEST_P(Dialogs, TheAdvancedDialogsValuesAreSavedWithTheMaintenanceDialog)
{
    plugin->printer.change([](PrinterState& s) { s.bodyMm = 12345678; });
    boxes.then(Button::Ok);
    throughMaintenance(
        [](QWidget* m) {
            whenShown("DIALOG_HIGHLEVEL", [](QWidget* a) {
                // The printer counts millimetres and the dialog shows kilometres: 12345678 mm are
                // 12.345678 km.
                EXPECT_EQ(ui::itemText(a, 6064), "12.345678") << "the body odometer";
                EXPECT_EQ(ui::itemText(a, 6419), "25") << "parameter 19's default";
                EXPECT_EQ(ui::itemChecked(a, 6023), true) << "parameter 0's default";
                ui::setItemText(a, 6419, "150");
                // 256 is one above the range. The 150 typed before it is valid and must survive
                // the refusal, since it is not typed again.
                ui::setItemText(a, 6420, "256");
                click(a, 1);
                EXPECT_TRUE(a->isVisible()) << "refused";
                ui::setItemText(a, 6420, "255");
                ui::checkItem(a, 6023, false);
                click(a, 1);
            });
            // With the advanced dialog accepted, the next press accepts the maintenance dialog,
            // and it is this second step that writes both dialogs' values to the file.
            click(m, 6774);
            click(m, 1);
        },
        {"527"});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("パラメータ「43)ｷﾞｬｯﾌﾟ自動検出の基準値：」は、0～255の数値を入力して下さい。"),
              std::string::npos)
        << boxes.shown()[0].text;
    const std::string ini = plugin->readIni();
    const std::size_t at = ini.find("RZ00=");
    ASSERT_NE(at, std::string::npos);
    const std::string text = ini.substr(at + 5, ini.find('\n', at) - at - 5);
    // Fields: address, byte 26, 37-39, 40-41, then parameters 0.. without 8 and 12.
    std::vector<std::string> fields;
    // Only texts closed by a separator are collected. If something stood behind the last one it
    // would be left out, which does not matter for the fields asked for here.
    for (std::size_t from = 0, hash; (hash = text.find('#', from)) != std::string::npos; from = hash + 1)
        fields.push_back(text.substr(from, hash - from));
    // Each comparison takes one off for a parameter that is not stored. For 19 this gives 4 + 19 -
    // 1 - 1 = 21, for 0 simply 4. It is not meant for 8 and 12 themselves, which have no field.
    const auto param = [&](int n) { return fields.at(std::size_t(4 + n - (n > 8) - (n > 12))); };
    EXPECT_EQ(param(0), "0");
    EXPECT_EQ(param(19), "150");
    EXPECT_EQ(param(20), "255");
}

// The maintenance code is given twice: it is right at the first prompt and wrong at the second.
// The two levels are thus shown to be checked against different codes.
TEST_P(Dialogs, AWrongAdvancedCodeOpensNothing)
{
    bool opened = false;
    whenShown("DIALOG_HIGHLEVEL", [&opened](QWidget* a) {
        opened = true;
        click(a, 2);
    });
    throughMaintenance([](QWidget* m) { click(m, 6774); }, {"731"});
    EXPECT_FALSE(opened) << "the maintenance code is not the advanced one";
}

// The feed must use what stands in the dialog at that moment, though it is left with button 2 and
// never saved. Clearing the odometer is checked at both ends, in the text shown and in the
// printer's own count.
TEST_P(Dialogs, TheAdvancedFeedSendsTheValuesTypedAndTheOdometerClears)
{
    plugin->printer.change([](PrinterState& s) { s.bodyMm = 5000000; });
    boxes.then(Button::Yes);
    throughMaintenance(
        [](QWidget* m) {
            whenShown("DIALOG_HIGHLEVEL", [](QWidget* a) {
                ui::setItemText(a, 6402, "123");
                click(a, 6011);
                EXPECT_EQ(ui::itemEnabled(a, 6011), true) << "the buttons come back after the feed";
                click(a, 6015);
                EXPECT_EQ(ui::itemText(a, 6064), "0");
                click(a, 2);
            });
            click(m, 6774);
        },
        {"527"});
    EXPECT_EQ(count("FES"), 1);
    const std::string body = plugin->printer.lastBody();
    const auto at = std::size_t(plugin->head().paramOffset(2));
    // Guards the substr below, which would throw if the body ended before parameter 2.
    ASSERT_GT(body.size(), at + 3);
    EXPECT_EQ(body.substr(at, 3), "123") << "parameter 2 as typed, not yet saved";
    EXPECT_EQ(plugin->printer.state().bodyMm, 0);
    std::string cleared;
    for (const auto& r : plugin->printer.requests())
        if (r.letters == "LRS") cleared = r.fields;
    EXPECT_EQ(cleared,
              "0001"
              "1"
              "000000000");
}

// Like the feed, the print takes the typed parameter without saving it. The label itself comes
// from the job, so its size is compared with what the printer rebuilt.
TEST_P(Dialogs, TheAdvancedPrintSendsTheJobsLabelWithTheValuesTyped)
{
    const bool wide = GetParam().wide;
    const int width = wide ? 960 : 480, height = wide ? 720 : 360;
    const std::size_t rowBytes = platform::gdi::bitmapRowBytes(width, 1);
    std::vector<std::uint8_t> paper(rowBytes * std::size_t(height), 0xFF);
    // Clears the upper four bits of each seventh byte. Clear bits are ink, so the label is not
    // blank and has marks spread over its rows.
    for (std::size_t i = 0; i < paper.size(); i += 7) paper[i] = 0x0F;
    platform::gdi::HBITMAP bitmap = platform::gdi::createBitmap(width, height, 1, 1, paper.data());
    job.info.labelBitmap = bitmap;
    boxes.then(Button::Ok);
    throughMaintenance(
        [](QWidget* m) {
            whenShown("DIALOG_HIGHLEVEL", [](QWidget* a) {
                ui::setItemText(a, 6402, "321");
                // 10000 has five digits and is one above the highest number of labels, as the body
                // has room for four. The 3 that follows is sent as 0003.
                ui::setItemText(a, 6063, "10000");
                click(a, 6012);  // out of range
                ui::setItemText(a, 6063, "3");
                click(a, 6012);
                click(a, 2);
            });
            click(m, 6774);
        },
        {"527"});
    platform::gdi::deleteObject(bitmap);
    EXPECT_TRUE(hasText(boxes, "パラメータ「発行枚数」は、1～9999の数値を入力して下さい。"));
    EXPECT_EQ(count("PRS"), 1);
    EXPECT_EQ(plugin->printer.labelsPrinted(), 1);
    const std::string body = plugin->printer.lastBody();
    const proto::HeadModel& m = plugin->head();
    ASSERT_GT(body.size(), std::size_t(m.paramOffset(2) + 3));
    EXPECT_EQ(body.substr(std::size_t(m.paramOffset(2)), 3), "321") << "the value typed, though not saved";
    EXPECT_EQ(body.substr(std::size_t(m.at(33)), 4), "0003");
    const proto::LabelImage got = plugin->printer.label();
    EXPECT_EQ(got.width, width);
    EXPECT_EQ(got.height, height);
}

// The values one choice of ribbon has to put into the fields, as the dialog shows them; the
// numbers beside them are those of the parameters.
struct TorqueCase {
    const char* name;
    int radio;
    const char* reverse;  // parameter 46
    const char* front;    // 54
    const char* rear80;   // 65
    const char* rear35;   // 66
    const char* stop;     // 69
};

// Four dialogs deep: settings, maintenance, advanced and torque. The values set by the reset
// button pass upwards as each dialog is accepted, and reach the file when the maintenance dialog
// is.
TEST_P(Dialogs, TheTorqueResetSetsTheChosenRibbonsValues)
{
    const TorqueCase rows[] = {{"Standard", 6921, "20", "0", "85", "67", "45"},
                               {"WaxOnSynthetic", 6922, "20", "-10", "70", "60", "30"},
                               {"ResinOnSynthetic", 6923, "20", "0", "70", "60", "30"}};
    for (const TorqueCase& t : rows) {
        SCOPED_TRACE(t.name);
        ui::ScriptedResponder answers;
        answers.then(Button::Yes).then(Button::Ok);
        ui::ScriptedPrompts codes;
        // Both codes are asked again for each row, since each row opens the setup anew, so each
        // gets its own queue.
        codes.then(std::string("731")).then(std::string("527"));
        whenShown("DIALOG_RZ74SE", [&t](QWidget* d) {
            whenShown("DIALOG_MAINTENANCE", [&t](QWidget* m) {
                whenShown("DIALOG_HIGHLEVEL", [&t](QWidget* a) {
                    whenShown("DIALOG_TORQUE", [&t](QWidget* q) {
                        // A value that no row expects. The second and third rows both want 70
                        // here, so without it the third would pass even if the button did nothing.
                        ui::setItemText(q, 6465, "11");
                        click(q, t.radio);
                        click(q, 6924);
                        EXPECT_EQ(ui::itemText(q, 6446), t.reverse);
                        EXPECT_EQ(ui::itemText(q, 6454), t.front);
                        EXPECT_EQ(ui::itemText(q, 6465), t.rear80);
                        EXPECT_EQ(ui::itemText(q, 6466), t.rear35);
                        EXPECT_EQ(ui::itemText(q, 6469), t.stop);
                        // One above the range of -30 to 30; the value at its lower end is then
                        // accepted.
                        ui::setItemText(q, 6446, "31");
                        click(q, 1);
                        EXPECT_TRUE(q->isVisible()) << "out of range";
                        ui::setItemText(q, 6446, "-30");
                        click(q, 1);
                    });
                    click(a, 6095);
                    click(a, 1);
                });
                click(m, 6774);
                click(m, 1);
            });
            click(d, 6306);
            click(d, 2);
        });
        EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
        // The number in the text is not the parameter's own but lies 23 above it: parameter 46 is
        // named 69 here, as 14 is named 37 and 20 is named 43 in the tests above.
        EXPECT_TRUE(hasText(answers, "パラメータ「69)逆転ﾄﾙｸ調整：」は、-30～30の数値を入力して下さい。"));
        const std::string ini = plugin->readIni();
        // Signed values are stored with their sign and two digits, so the 0 shown in the dialog is
        // looked for as +00.
        const std::string front = std::string(t.front) == "0" ? "+00" : "-10";
        EXPECT_NE(ini.find("#-30#"), std::string::npos) << "parameter 46 as typed: " << ini;
        EXPECT_NE(ini.find("#" + front + "#"), std::string::npos) << ini;
    }
}

// Selections of the test print dialog and the fields they have to become: one digit each for
// pattern, position and mode, then the count in four digits. Pattern 3, position 2, mode 0 and
// count 5 give 3200005.
struct TestPrintCase {
    const char* name;
    int pattern, position, mode;
    const char* count;
    const char* fields;  // of the PTS sent
};

// The rows cover the lowest and the highest count, 1 and 9999, and selections that differ from
// each other, so that two digits in exchanged places would be noticed.
TEST_P(Dialogs, TheTestPrintSendsItsSelectionsAndEndsWithThePrintersReport)
{
    const TestPrintCase rows[] = {{"StandardWhole", 0, 0, 0, "1", "0000001"},
                                  {"ThickLinesCentreFive", 3, 2, 0, "5", "3200005"},
                                  {"BPatternRight", 6, 3, 0, "9999", "6309999"}};
    for (const TestPrintCase& c : rows) {
        SCOPED_TRACE(c.name);
        // The printer keeps its requests over the rows, and the comparison below wants exactly one
        // PTS.
        plugin->printer.clearRequests();
        throughMaintenance([&c](QWidget* m) {
            whenShown("DIALOG_RZ74SE_TEST", [&c](QWidget* t) {
                whenShown("DIALOG_74SE_TESTPRT", [&c](QWidget* p) {
                    ui::setComboSelection(p, 6801, c.pattern);
                    ui::setComboSelection(p, 6802, c.position);
                    ui::setComboSelection(p, 6803, c.mode);
                    ui::setItemText(p, 6063, c.count);
                    click(p, 1);
                    EXPECT_EQ(ui::itemEnabled(p, 1), true) << "enabled again after the print";
                    click(p, 2);
                });
                click(t, 6021);
                click(t, 2);
            });
            click(m, 6900);
        });
        std::vector<std::string> sent;
        for (const auto& r : plugin->printer.requests())
            if (r.letters == "PTS") sent.push_back(r.fields);
        EXPECT_EQ(sent, std::vector<std::string>{c.fields});
    }
}

// Two failures that must be told apart: the count 0 is refused by the dialog and sends nothing,
// the count 2 is sent and refused by the printer. One PTS in all shows that.
TEST_P(Dialogs, ATestPrintThePrinterRefusesShowsItsError)
{
    plugin->printer.setReplyByte("PTS", 16, '1');
    boxes.then(Button::Ok);
    throughMaintenance([](QWidget* m) {
        whenShown("DIALOG_RZ74SE_TEST", [](QWidget* t) {
            whenShown("DIALOG_74SE_TESTPRT", [](QWidget* p) {
                ui::setItemText(p, 6063, "0");
                click(p, 1);  // out of range
                ui::setItemText(p, 6063, "2");
                click(p, 1);
                click(p, 2);
            });
            click(t, 6021);
            click(t, 2);
        });
        click(m, 6900);
    });
    EXPECT_TRUE(hasText(boxes, "パラメータ「発行枚数」は、1～9999の数値を入力して下さい。"));
    EXPECT_TRUE(hasText(boxes, "プリンターテストプリントする時にエラーが発生しました！"));
    EXPECT_EQ(count("PTS"), 1);
}

// Opened help files are caught instead of shown.
class HelpCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the name given here, so open must stay a slot of that name taking a
    // QUrl. The compiler would not notice a change.
    HelpCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // Qt keeps a pointer to this object, so the handler has to be taken away before the object is
    // gone.
    ~HelpCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// Two help files are set and the second points nowhere, so the path opened shows which key the
// settings dialog reads. The topic travels as the fragment of the URL and is compared apart from
// the path.
TEST_P(Dialogs, HelpOpensThePrintProgramsHelpAtTheSettingsTopic)
{
    HelpCatcher help;
    const fs::path file = plugin->root / "PrtHelp.html";
    plugin->writeIni(plugin->readIni() + "[Help Path]\nPrtHelp=" + file.string() + "\nFmtHelp=/nowhere/fmt.html\n");
    whenShown("DIALOG_RZ74SE", [](QWidget* d) {
        click(d, 9);
        click(d, 2);
    });
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    ASSERT_EQ(help.opened.size(), 1u);
    EXPECT_EQ(help.opened[0].toLocalFile().toStdString(), file.string());
    EXPECT_EQ(help.opened[0].fragment().toStdString(), "818");
}

// One attempt to change a code: the three fields as typed, a part of the message expected and
// whether the stored value may differ afterwards.
struct CodeChange {
    const char* name;
    bool advanced;
    const char *current, *fresh, *repeat;
    const char* answer;  // part of the box shown
    bool changed;
};

// The rows run in turn on one installation: the wrong current code comes
// last, since after it the next try waits.
TEST_P(Dialogs, AnAccessCodeChangesOnlyAfterTheCurrentOneAndIsStoredHashed)
{
    const CodeChange rows[] = {
        {"NotThreeDigits", false, "731", "24a", "24a", "3桁の数字", false},
        {"RepeatDiffers", false, "731", "246", "247", "確認のアクセスコード", false},
        {"Advanced", true, "527", "864", "864", "アクセスコードを変更しました。", true},
        {"Maintenance", false, "731", "246", "246", "アクセスコードを変更しました。", true},
        {"WrongCurrent", false, "731", "135", "135", "現在のアクセスコードが違います。", false},
    };
    std::string maintenance = kMaintenanceCode;
    for (const CodeChange& c : rows) {
        SCOPED_TRACE(c.name);
        const std::string key = c.advanced ? "HighLevelCode" : "MaintenanceCode";
        // Taken before the attempt, because the salt makes the stored text impossible to predict.
        // The test can compare only whether it has changed.
        const std::string before = keyValue(plugin->readIni(), key);
        ui::ScriptedResponder answers;
        answers.then(Button::Ok);
        throughMaintenance(
            [&c](QWidget* m) {
                whenShown("DIALOG_RZ74_CODES", [&c](QWidget* a) {
                    if (c.advanced) click(a, 6932);
                    ui::setItemText(a, 6933, c.current);
                    ui::setItemText(a, 6934, c.fresh);
                    ui::setItemText(a, 6935, c.repeat);
                    click(a, 1);
                    // A refused attempt leaves the dialog open for another try, so it is closed
                    // here; otherwise the setup call would not return.
                    if (a->isVisible()) click(a, 2);
                });
                click(m, 6930);
            },
            {}, maintenance);
        EXPECT_TRUE(hasText(answers, c.answer));
        const std::string ini = plugin->readIni();
        EXPECT_EQ(keyValue(ini, key) != before, c.changed) << ini;
        EXPECT_NE(keyValue(ini, key).find('$'), std::string::npos) << "a salted hash: " << ini;
        // The line is searched for the code as a bare value. Together with the check for the
        // dollar sign above, this shows that the salted hash was written in its place.
        EXPECT_EQ(ini.find(std::string("=") + c.fresh + "\n"), std::string::npos) << "never the code itself";
        if (!c.changed) continue;
        // The new code opens its dialog.
        int opened = 0;
        if (c.advanced) {
            prompts.then(maintenance).then(std::string(c.fresh));
            whenShown("DIALOG_RZ74SE", [&opened](QWidget* d) {
                whenShown("DIALOG_MAINTENANCE", [&opened](QWidget* m) {
                    whenShown("DIALOG_HIGHLEVEL", [&opened](QWidget* a) {
                        ++opened;
                        click(a, 2);
                    });
                    click(m, 6774);
                    click(m, 2);
                });
                click(d, 6306);
                click(d, 2);
            });
            EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
        } else {
            // Later rows have to pass the first prompt with the new code. It also makes 731, the
            // current code typed in the last row, a wrong one.
            maintenance = c.fresh;
            throughMaintenance([&opened](QWidget*) { ++opened; }, {}, maintenance);
        }
        EXPECT_EQ(opened, 1);
    }
}

// The state of the host's boxes when a command arrives and what the callback must make of it. The
// boxes already stand as they are after the press: in the first row 20704 is not listed, so
// cutting has just been switched off.
struct EnablingCase {
    const char* name;
    std::vector<int> checked;  // before the command
    char forcedIssue;          // parameter 76
    int id;                    // the command
    std::int32_t returned;
    std::vector<int> enabledAfter, disabledAfter, checkedAfter, uncheckedAfter;
};

// Options that exclude each other must not stay set together. In the third row rewinding has been
// switched on: peeling is cleared and disabled, and 20525 and 20716 are checked. In the fifth,
// peeling is on and rewinding is cleared instead.
TEST_P(Dialogs, TheConditionCallbackKeepsTheOptionsThatGoTogether)
{
    const EnablingCase rows[] = {
        {"PeelNeedsCutAfter", {20706}, '0', 20704, 1, {20705}, {20706, 20711, 20712, 20118, 20117}, {}, {20706}},
        {"CutAfterEnablesTheSensors",
         {20704, 20711},
         '0',
         20704,
         1,
         {20705, 20706, 20711, 20712, 20118},
         {20117},
         {},
         {}},
        {"RewindExcludesPeelAndForcesNone",
         {20704, 20705},
         '0',
         20705,
         1,
         {20525, 20526},
         {20706, 20717, 20718},
         {20525, 20716},
         {20706}},
        {"ForcedIssueKeepsTheForceBits", {20704, 20705}, '1', 20705, 1, {20717, 20718}, {20706}, {}, {}},
        {"PeelExcludesRewindAndCutEvery", {20704, 20706}, '0', 20706, 1, {20706}, {20705, 20707}, {20706}, {20705}},
        {"CutEveryEnablesItsFields", {20704, 20707}, '0', 20707, 1, {20703, 20713, 20107}, {20706}, {}, {20706}},
        {"CutEveryOffDisablesThem", {20704}, '0', 20707, 1, {20706, 20705}, {20703, 20713, 20107}, {}, {}},
        {"TheMarkValueFollowsTheMarkSensor", {20704, 20712}, '0', 20712, 0, {20117}, {20118}, {}, {}},
        {"BackFeedDisablesRibbonSave", {}, '0', 20709, 1, {}, {20708}, {}, {}},
        {"OtherControlsAreTheHosts", {}, '0', 20505, 0, {}, {}, {}, {}},
    };
    const std::string original = plugin->portSettings();
    const std::string ini = plugin->readIni();
    for (const EnablingCase& c : rows) {
        SCOPED_TRACE(c.name);
        proto::PortSettings settings = proto::RzDefaultPortSettings(plugin->head());
        settings.address = plugin->address;
        settings.setParam(plugin->head(), 76, c.forcedIssue - '0');
        const std::string text = proto::settingsText(plugin->head(), settings);
        // Each row starts from the file as first read, so the forced issue of one row does not
        // carry over into the next.
        std::string changed = ini;
        // The stored text is searched for as a whole and replaced by the one with parameter 76
        // set, which leaves the rest of the file untouched.
        changed.replace(changed.find(original), original.size(), text);
        plugin->writeIni(changed);
        HostConditionDialog host;
        for (int id : c.checked) ui::checkItem(&host.widget, id, true);
        HostRecord record{0, 0, job.header.data(), &job.condition};
        EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, kCommand, std::uint32_t(c.id), 0, &record), c.returned);
        // For commands the result in the record has to equal the value returned, also when it is 0
        // and the command is left to the host.
        EXPECT_EQ(record.result, std::uint32_t(c.returned));
        for (int id : c.enabledAfter) EXPECT_EQ(ui::itemEnabled(&host.widget, id), true) << id;
        for (int id : c.disabledAfter) EXPECT_EQ(ui::itemEnabled(&host.widget, id), false) << id;
        for (int id : c.checkedAfter) EXPECT_EQ(ui::itemChecked(&host.widget, id), true) << id;
        for (int id : c.uncheckedAfter) EXPECT_EQ(ui::itemChecked(&host.widget, id), false) << id;
    }
}

// Kept values on opening, what is shown for them and what the condition holds afterwards. Kept
// values are one higher than shown, so 465 is shown as 464.
struct KeptCase {
    const char* name;
    std::uint16_t cut, gap, mark;  // the condition's +12, +16, +18
    const char *cutShown, *gapShown, *markShown;
    std::uint16_t cutKept, gapKept, markKept;
};

// A kept value is lowered by one and then checked against its range, 0 to 1200 for the cut and 400
// to 1600 for gap and mark. At the bottom row the gap of 400 means 399 and falls back to the
// default 1010, kept as 1011, while the mark of 401 means 400 and stays.
TEST_P(Dialogs, TheConditionCallbackShowsTheKeptValuesOrTheDefaults)
{
    const KeptCase rows[] = {
        {"InRange", 465, 1500, 402, "464", "1499", "401", 465, 1500, 402},
        {"Zero", 0, 0, 0, "463", "1010", "1010", 464, 1011, 1011},
        {"Highest", 1201, 1601, 1601, "1200", "1600", "1600", 1201, 1601, 1601},
        {"PastTheTop", 1202, 1602, 1700, "463", "1010", "1010", 464, 1011, 1011},
        {"AtTheBottom", 1, 400, 401, "0", "1010", "400", 1, 1011, 401},
    };
    for (const KeptCase& c : rows) {
        SCOPED_TRACE(c.name);
        HostConditionDialog host;
        ui::checkItem(&host.widget, 20704, true);
        ui::checkItem(&host.widget, 20707, true);
        job.condition.override1 = c.cut;
        job.condition.override2 = c.gap;
        job.condition.override3 = c.mark;
        HostRecord record{1, 0, job.header.data(), &job.condition};
        EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, kOpening, 0, 0, &record), 0);
        // Unlike with a command, the value returned and the result differ here: the callback
        // returns 0 and still sets the result to 1.
        EXPECT_EQ(record.result, 1u);
        EXPECT_EQ(ui::itemText(&host.widget, 20107), c.cutShown);
        EXPECT_EQ(ui::itemText(&host.widget, 20118), c.gapShown);
        EXPECT_EQ(ui::itemText(&host.widget, 20117), c.markShown);
        EXPECT_EQ(job.condition.override1, c.cutKept);
        EXPECT_EQ(job.condition.override2, c.gapKept);
        EXPECT_EQ(job.condition.override3, c.markKept);
        EXPECT_EQ(ui::itemText(&host.widget, 20731), "463");
        EXPECT_EQ(ui::itemText(&host.widget, 20732), "1010");
        EXPECT_EQ(ui::itemShown(&host.widget, 20708), false) << "no ribbon save option here";
        EXPECT_EQ(ui::itemEnabled(&host.widget, 20706), false) << "no peeling with a cut every label";
        EXPECT_EQ(ui::itemEnabled(&host.widget, 20703), true);
    }
}

// Positions kept for one printer mean nothing for another, so 500 and 1200 give way to the
// defaults 463 and 1010. Speed and contrast are not such positions and are shown as the condition
// has them.
TEST_P(Dialogs, AnotherPrinterChosenResetsTheKeptValues)
{
    HostConditionDialog host;
    ui::checkItem(&host.widget, 20704, true);
    ui::checkItem(&host.widget, 20705, true);
    ui::checkItem(&host.widget, 20706, true);
    job.condition.speed = 120;
    job.condition.contrast = 33;
    job.condition.override1 = 500;
    job.condition.override2 = 1200;
    HostRecord record{1, 0, job.header.data(), &job.condition};
    // The upper 16 bits carry the notification and the lower 16 the control's number, as in a
    // Windows command message.
    const std::uint32_t selectionChanged = 1u << 16 | 20714;
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, kCommand, selectionChanged, 0, &record), 1);
    EXPECT_EQ(record.result, 1u);
    EXPECT_EQ(ui::itemText(&host.widget, 20701), "120");
    EXPECT_EQ(ui::itemText(&host.widget, 20702), "33");
    EXPECT_EQ(ui::itemText(&host.widget, 20107), "463");
    EXPECT_EQ(ui::itemText(&host.widget, 20118), "1010");
    EXPECT_EQ(job.condition.override1, 464);
    EXPECT_EQ(job.condition.override2, 1011);
    EXPECT_EQ(ui::itemChecked(&host.widget, 20706), false) << "rewinding excludes peeling";
    EXPECT_EQ(ui::itemChecked(&host.widget, 20716), true);
    EXPECT_EQ(ui::itemEnabled(&host.widget, 20525), true);
    // The same record and command again with the phase alone changed, so the different answer can
    // come only from the phase.
    record.phase = 0;
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, kCommand, selectionChanged, 0, &record), 0)
        << "before the host has changed the printer nothing happens";
}

// Runs each test above once for each build that builds() returns. Tests that suit one kind of
// connection skip themselves, so a new build needs no change here.
INSTANTIATE_TEST_SUITE_P(Rz74, Dialogs, ::testing::ValuesIn(builds()), platform::testing::CaseName());

}  // namespace
}  // namespace rz74::testing

#include "dialogs_test.moc"
