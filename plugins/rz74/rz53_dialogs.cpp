// The RZ53RSE V2 build's own dialogs: the printer settings dialog opened
// by YvPrPrinterSetup, the maintenance and high-level parameters with
// their ranges, the printer's addresses, and the tests (buzzer, LED,
// take-up motors).
#include "boxes.h"
#include "firmware.h"
#include "odometer.h"
#include "rz53_port.h"
#include "shared_dialogs.h"
#include "texts.h"

#include "common/yvlib.h"
#include "printengine/plugin_entries.h"
#include "printengine/protocols/rz53/settings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

// The plug-in's exported entries, which the dialogs call for test prints, labels and feeds with a
// printer number counted from 1, while DialogRecord holds an index counted from 0.
extern "C" YvPrInitPrinterFn YvPrInitPrinter;
extern "C" YvPrIsPrintReadyFn YvPrIsPrintReady;
extern "C" YvPrPrintOneLabelFn YvPrPrintOneLabel;
extern "C" YvPrFeedLabelFn YvPrFeedLabel;
extern "C" YvPrIsPrintFinishedFn YvPrIsPrintFinished;
extern "C" YvPrStopPrintFn YvPrStopPrint;

namespace rz53 {
namespace {

using rz74::DialogRecord;
using rz74::IdDialog;
using rz74::text;

// A dialog field bound to a parameter, with the range it accepts and the
// text naming it in the range box.
struct Field {
    int id;
    int param;
    long low, high;
    std::uint32_t name;
};

// The maintenance dialog's fields in the order they are checked; the
// history control's three values follow its check box.
constexpr Field kSensors[] = {
    {6776, 23, 0, 99, 60602},    {6702, 24, 0, 99, 60603}, {6701, 25, 0, 99, 60604}, {6703, 4, 240, 1600, 60606},
    {6704, 5, 240, 1600, 60608}, {6705, 6, 0, 320, 60609}, {6707, 7, 0, 999, 60610},
};
// Checked and taken over only while the history check box 6708 is on.
constexpr Field kHistory[] = {{6709, 1, 0, 99, 60616}, {6710, 2, 0, 99, 60617}, {6711, 3, 0, 99, 60618}};
constexpr Field kDensityRates[] = {{6923, 8, 0, 40, 60607}, {6924, 9, -40, 40, 60611}, {6925, 47, -40, 40, 60612}};
constexpr Field kHighLevel[] = {
    {6766, 32, 0, 300, 60623}, {6759, 33, 0, 300, 60624},  {6765, 39, 0, 300, 60627},   {6757, 28, 1, 200, 60621},
    {6783, 31, 0, 255, 60622}, {6784, 37, 0, 255, 60626},  {6773, 42, 1, 300, 60630},   {6768, 43, 1, 255, 60631},
    {6767, 41, 1, 255, 60629}, {6781, 40, 0, 9999, 60628}, {6785, 34, 0, 255, 60625},   {6770, 38, 40, 90, 60638},
    {6913, 16, 0, 99, 60639},  {6914, 15, 0, 99, 60640},   {6799, 12, 0, 99, 60644},    {6719, 11, 0, 99, 60645},
    {6800, 14, 0, 99, 60646},  {6720, 13, 0, 99, 60647},   {6911, 18, -99, 100, 60648}, {6912, 17, -99, 100, 60649},
    {6915, 20, 0, 99, 60650},  {6916, 19, 0, 99, 60651},   {6917, 22, 0, 99, 60652},    {6918, 21, 0, 99, 60653},
    {6919, 44, 0, 99, 60654},
};
// Written as these values whenever the dialog that shows them takes its values over.
constexpr int kHistoryField = 0, kOptionField = 10, kShowErrorsField = 27, kForcedIssueField = 46, kHeadWidthField = 49;
// None of these parameters has a control in the high-level dialog; its take writes 0 into each of
// them.
constexpr int kGapModeField = 30, kMarkModeField = 36, kHighLevelZeroFields[] = {29, 35};
constexpr std::uint32_t kCountName = 60655;

// The text that labels a field is also the one takeFields passes to the range check, so label and
// error box name the field alike.
void addFields(IdDialog& d, std::span<const Field> fields)
{
    for (const Field& f : fields) d.edit(f.id, text(f.name));
}

// Shows what p.settings holds in memory, which can differ from the saved settings until the next
// saveSettings.
void showFields(IdDialog& d, const Port& p, std::span<const Field> fields)
{
    for (const Field& f : fields) d.setText(f.id, std::to_string(p.settings.paramValue(f.param)));
}

// Each value in range goes over at once, so that a failing field leaves
// the earlier ones changed; false at the first one out of range.
bool takeFields(IdDialog& d, Port& p, std::span<const Field> fields)
{
    for (const Field& f : fields) {
        long v = 0;
        if (!rz74::inRange(d, f.id, text(f.name), f.low, f.high, &v)) return false;
        p.settings.setParam(f.param, v);
    }
    return true;
}

// Entry 0 is -kPositionLimit and entry kPositionLimit is 0, so the entry three places further
// stands for 3. fillMaintenance adds the limit to get the index and takeMaintenance subtracts it;
// a change to this list has to be made in both.
std::vector<std::string> adjustments()
{
    std::vector<std::string> out;
    for (int v = -proto::kPositionLimit; v <= proto::kPositionLimit; ++v) out.push_back(std::to_string(v));
    return out;
}

void select(IdDialog& d, int id, int index)
{
    // An id that is no combo box is passed over without an error.
    if (auto* c = qobject_cast<QComboBox*>(platform::ui::dialogItem(&d, id))) c->setCurrentIndex(index);
}

void showError(const DialogRecord& rec, LinkResult r)
{
    rz74::showError(rec.index, r);
}

// Radios of which one is chosen: a click chooses it alone.
void radioGroup(IdDialog& d, std::span<const int> ids, const std::function<void(int)>& chosen = {})
{
    // The handlers copy the span but not the ids it points to, so the array has to outlive the
    // dialog; the test-print dialog uses static arrays for this. The first id starts as the chosen
    // one.
    for (const int id : ids) {
        d.setChecked(id, id == ids.front());
        auto* radio = qobject_cast<QAbstractButton*>(platform::ui::dialogItem(&d, id));
        QObject::connect(radio, &QAbstractButton::clicked, &d, [&d, ids, id, chosen] {
            // Qt emits clicked for a user's click and not for setChecked, so changing the other
            // radios here does not call the handlers again.
            for (const int other : ids) d.setChecked(other, other == id);
            if (chosen) chosen(id);
        });
    }
}

// The position of the first checked radio as a digit: the third one gives '2', and none checked
// gives '0'. One digit is enough for ten radios at most.
char chosenDigit(const IdDialog& d, std::span<const int> ids)
{
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (d.checked(ids[i])) return char('0' + i);
    return '0';
}

// "DIALOG_RSE_TESTPRT": the printer's own test patterns. While a test
// runs the status connection stays open and the reports are polled with
// the window messages pumped, so that the stop button works.
void testPrintDialog(const DialogRecord& rec)
{
    using namespace std::chrono_literals;
    Port& p = port(rec.index);
    IdDialog d(rec.owner, "DIALOG_RSE_TESTPRT", "RZ53RSe印字ﾃｽﾄ");
    static constexpr int kPatterns[] = {6075, 6076, 6077, 6078, 6079, 6080, 6081};
    static constexpr int kPositions[] = {6082, 6083, 6084, 6085};
    static constexpr int kForms[] = {6086, 6087, 6088};
    const char* const patternNames[] = {"標準", "細線", "普線", "太線", "中央縦線", "Aﾊﾟﾀｰﾝ", "Bﾊﾟﾀｰﾝ"};
    const char* const positionNames[] = {"全体", "左側", "中央", "右側"};
    const char* const formNames[] = {"通常発行", "1秒間隔で連続発行", "2秒間隔で連続発行"};
    for (std::size_t i = 0; i < std::size(kPatterns); ++i) d.radio(kPatterns[i], patternNames[i]);
    for (std::size_t i = 0; i < std::size(kPositions); ++i) d.radio(kPositions[i], positionNames[i]);
    for (std::size_t i = 0; i < std::size(kForms); ++i) d.radio(kForms[i], formNames[i]);
    d.edit(6089, text(kCountName), "1");
    radioGroup(d, kPatterns);
    radioGroup(d, kPositions);
    // The count is for the normal form alone.
    radioGroup(d, kForms, [&d](int id) { d.enable(6089, id == kForms[0]); });
    bool running = false, stopped = false;
    Clock::time_point stopAt{};
    d.button(1, "OK", [&] {
        // The loop below pumps window messages, so this handler could be entered again while a
        // test is running. The flag and the disabled buttons prevent a second test inside the
        // first.
        if (running) return;
        // Stays 1 for the two continuous forms, whose count field is disabled and not checked.
        long count = 1;
        if (d.checked(kForms[0]) && !rz74::inRange(d, 6089, text(kCountName), 1, 9999, &count)) return;
        running = true;
        stopped = false;
        d.enable(1, false);
        d.enable(2, false);
        const char form = chosenDigit(d, kForms);
        // One digit each for pattern, position and form, then four for the count. The third
        // pattern in the first position, normal form, 12 labels, gives 2000012.
        const std::string fields =
            std::string{chosenDigit(d, kPatterns), chosenDigit(d, kPositions), form} + family::digits(count, 4);
        // The reports on the test arrive on the status connection, so it is opened before the
        // request that starts the printing.
        LinkResult r = p.transport->open(Which::Status, false);
        if (r.ok()) r = sendChecked(p, proto::Code::PTS, fields, 16, 60320, Which::Command, true).result;
        if (!r.ok()) {
            showError(rec, r);
        } else {
            const auto start = Clock::now();
            // printFinished measures silence from lastReport; a time left from an earlier job
            // could make the first quiet poll fail.
            p.lastReport = start;
            // Keeps printFinished from closing the status connection at a finished report, since a
            // continuous form goes on after one. It has to be cleared once the loop ends, or later
            // jobs would leave the connection open.
            p.keepStatusOpen = true;
            const std::uint32_t printerNo = std::uint32_t(rec.index + 1);
            const bool peel = plugins::portState(rec.index).peel;
            for (;;) {
                DoEventsFnV(&d, 100);
                std::int32_t remaining = std::int32_t(count);
                const int result = YvPrIsPrintFinished(printerNo, &remaining, peel ? 1 : 0, 0);
                // An error or a pause ends the loop at once. After a stop the polling goes on
                // until 5 seconds have passed. When peeling, -2 only means that a label waits to
                // be taken. The normal form also ends at a finished report or after 10 seconds,
                // while the continuous forms run until a stop, a pause or an error.
                if (result == -1 || result == -3 || result == -4) break;
                if (stopped && Clock::now() - stopAt >= 5000ms) break;
                if (peel && result == -2) continue;
                if (form == '0' && (result == 1 || Clock::now() - start >= 10000ms)) break;
            }
            p.keepStatusOpen = false;
            const plugins::PortState& s = plugins::portState(rec.index);
            // Both 0 and kNoError stand for no error here, so neither opens a box.
            if (s.error != plugins::kNoError && s.error != 0) plugins::showPortError(rec.index);
        }
        d.enable(1, true);
        d.enable(2, true);
        running = false;
    });
    d.button(6096, "中止", [&] {
        // Runs inside the message pump of the loop above. It does not end that loop itself but
        // leaves the time from which the loop counts its 5 seconds.
        YvPrStopPrint(std::uint32_t(rec.index + 1));
        stopAt = Clock::now();
        stopped = true;
    });
    d.button(2, "ｷｬﾝｾﾙ", [&] {
        p.transport->close(Which::Status);
        d.reject();
    });
    d.run();
}

// "DIALOG_MOTO_TEST": the inner and the outer take-up motor, each run and
// stopped by its button; a refused request changes nothing.
void motorDialog(const DialogRecord& rec, Port& p)
{
    IdDialog d(rec.owner, "DIALOG_MOTO_TEST", "ﾊｰﾄﾞｳｪｱﾃｽﾄ");
    struct Motor {
        int id;
        std::uint32_t start, stop;
        // What the dialog believes of the motor; it changes only after the printer has accepted a
        // request.
        bool running = false;
    };
    Motor motors[] = {{6013, 60027, 60028}, {6014, 60029, 60030}};
    for (std::size_t i = 0; i < std::size(motors); ++i) {
        Motor& m = motors[i];
        // The index is captured by value because the loop variable is gone when the button is
        // pressed. The motor is captured by reference, which holds as the array lives until run()
        // returns.
        d.button(m.id, text(m.start), [&, i] {
            // The motor's number, then '1' to start or '0' to stop: starting the second motor
            // sends 11, stopping it sends 10. The connection stays open for the next press.
            const Reply r = sendChecked(p, proto::Code::MTS, std::to_string(i) + (m.running ? "0" : "1"), 13, 60408,
                                        Which::Command, true);
            if (!r.ok()) return;
            m.running = !m.running;
            d.setText(m.id, text(m.running ? m.stop : m.start));
        });
    }
    d.button(2, "終了", nullptr);
    d.run();
}

// A capacity of the card test as YvLib scales it, with its unit.
std::pair<std::string, std::string> capacity(long bytes)
{
    static const char* const kUnits[] = {"B", "KB", "MB", "GB"};
    // The printer sends twelve digits, more than 32 bits can hold. A negative number becomes 0 and
    // a too large one UINT32_MAX before ConvMemSizeFnI scales v in place and returns the index of
    // its unit, 1 being KB.
    std::uint32_t v = std::uint32_t(std::clamp(bytes, 0L, long(UINT32_MAX)));
    const int unit = std::clamp(ConvMemSizeFnI(&v), 0, 3);
    return {std::to_string(v), kUnits[unit]};
}

// "DIALOG_RZ53RSE_TEST": the memory cards, buzzer, LED, the take-up
// motors and the test print.
void testsDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    loadSettings(p);
    IdDialog d(rec.owner, "DIALOG_RZ53RSE_TEST", "RZ-53RSe各種ﾃｽﾄ");
    d.choice(6206, "ｶｰﾄﾞ番号：", {"0", "1", "2"});
    d.show(6211, "", text(60001));
    // Card 0 has its own description, text 60001; cards 1 and 2 share text 60002.
    if (auto* cards = qobject_cast<QComboBox*>(platform::ui::dialogItem(&d, 6206)))
        QObject::connect(cards, &QComboBox::currentIndexChanged, &d,
                         [&d](int card) { d.setText(6211, text(card == 0 ? 60001 : 60002)); });
    for (const auto& [id, label] :
         {std::pair{6207, "読込ｴﾗｰ番号："}, std::pair{6208, "ﾌｧｲﾙ数："}, std::pair{6209, "全容量："},
          std::pair{6210, "容量："}, std::pair{6212, ""}, std::pair{6213, ""}})
        d.show(id, label, "");
    d.button(6214, "ﾃｽﾄ", [&] {
        // Having nothing selected counts as card 0.
        const int card = std::max(0, d.selection(6206));
        // The reply's fields follow each other: the error number in three digits at 14, the files
        // in four at 17, the two capacities in twelve each at 21 and 33. That puts the failure
        // flag at 45.
        const Reply r = sendChecked(p, proto::Code::CDS, std::to_string(card), 45, 60307);
        if (!r.ok()) return showError(rec, r.result);
        d.setText(6207, std::to_string(std::max(0L, r.number(14, 3))));
        d.setText(6208, std::to_string(std::max(0L, r.number(17, 4))));
        const auto [total, totalUnit] = capacity(r.number(21, 12));
        const auto [checked, checkedUnit] = capacity(r.number(33, 12));
        d.setText(6209, total);
        d.setText(6212, totalUnit);
        d.setText(6210, checked);
        d.setText(6213, checkedUnit);
    });
    // The buzzer and LED requests carry no fields, and both replies have their flag at 13, so they
    // differ only in code and error.
    const auto test = [&](proto::Code code, std::uint32_t error) {
        if (const Reply r = sendChecked(p, code, "", 13, error); !r.ok()) showError(rec, r.result);
    };
    d.button(6215, "ﾌﾞｻﾞｰﾃｽﾄ", [&] { test(proto::Code::BZS, 60306); });
    d.button(6216, "LEDﾃｽﾄ", [&] { test(proto::Code::LES, 60305); });
    d.button(6014, "ﾓｰﾀﾃｽﾄ", [&] {
        // MIS has to be accepted before the motors can be run. MES follows once the motor dialog
        // has closed, by whatever button, and its result is not shown.
        const Reply r = sendChecked(p, proto::Code::MIS, "", 13, 60407, Which::Command, true);
        if (!r.ok()) return showError(rec, r.result);
        // The record is copied so that the inner dialog belongs to this one while the caller's
        // record keeps its own owner.
        DialogRecord inner = rec;
        inner.owner = &d;
        motorDialog(inner, p);
        sendChecked(p, proto::Code::MES, "", 13, 60409, Which::Command, true);
    });
    d.button(6021, "印字ﾃｽﾄ", [&] {
        DialogRecord inner = rec;
        inner.owner = &d;
        testPrintDialog(inner);
    });
    d.button(2, "ｷｬﾝｾﾙ", nullptr);
    d.run();
    // The motor test keeps the command connection open between its requests, so it is closed here
    // at the latest.
    p.transport->close(Which::Command);
}

// "DIALOG_RZ53RSE_IP": the printer's MAC, address, mask and gateway.
void addressDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    loadSettings(p);
    const std::string printerNo = family::digits(rec.index + 1, 2);
    // Three digits at offset 13 decide: 0 is success, a positive number is the printer's error and
    // a negative one becomes 60302. A failed exchange keeps its own error.
    const auto failed = [](const Reply& r) {
        if (!r.ok()) return r.result;
        const long result = r.number(13, 3);
        return result != 0 ? LinkResult{std::uint32_t(result > 0 ? result : 60302), plugins::kNoError} : LinkResult{};
    };
    // The leading '0' asks for the present values. The 48 zeros fill the places of MAC, address,
    // mask and gateway, twelve characters each, and the printer number closes the request, 01 for
    // the first port.
    const Reply now = send(p, proto::Code::ADS, "0" + std::string(48, '0') + printerNo);
    if (const LinkResult f = failed(now); !f.ok()) return showError(rec, f);
    IdDialog d(rec.owner, "DIALOG_RZ53RSE_IP", "RZ-53RSe IPｱﾄﾞﾚｽ設定");
    // Twelve digits as dotted text, or an empty field when they are no address. The offsets 28, 40
    // and 52 follow from the MAC at 16 and the width of twelve.
    const auto dotted = [&](std::size_t at) {
        const auto a = family::addressOfDigits(now.frame.substr(at, 12));
        return a ? family::addressText(*a) : std::string();
    };
    d.show(6218, "MACｱﾄﾞﾚｽ：", now.frame.substr(16, 12));
    d.edit(6202, "IPｱﾄﾞﾚｽ：", dotted(28));
    d.edit(6203, "ｻﾌﾞﾈｯﾄﾏｽｸ：", dotted(40));
    d.edit(6204, "ｹﾞｰﾄｳｪｲ：", dotted(52));
    d.button(1, "設定", [&] {
        // The leading '1' sets the values. The MAC goes back as it was read, padded or cut to
        // exactly twelve characters so that the addresses behind it keep their places.
        std::string fields = "1" + (d.text(6218) + std::string(12, '0')).substr(0, 12);
        for (int id : {6202, 6203, 6204}) {
            const auto a = family::addressOfText(d.text(id));
            // Nothing has been sent at this point, so a mistyped address leaves the printer as it
            // was and the user can correct the field.
            if (!a) {
                showError(rec, {plugins::kErrorNoAddress, plugins::kNoError});
                d.focus(id);
                return;
            }
            fields += family::addressDigits(*a);
        }
        const Reply r = send(p, proto::Code::ADS, fields + printerNo);
        if (const LinkResult f = failed(r); !f.ok()) {
            showError(rec, f);
            d.reject();
            return;
        }
        // The port takes the address from the printer's reply, not the typed one, and keeps its
        // old address if the reply holds none. It is saved at once because each dialog and printer
        // start reads the settings afresh.
        p.address = family::addressOfDigits(r.frame.substr(28, 12)).value_or(p.address);
        saveSettings(p);
        rz74::warningBox(text(60676));
        d.accept();
    });
    d.button(2, "ｷｬﾝｾﾙ", nullptr);
    d.run();
}

// Serves reading, setting and clearing alike: the request's mode decides, and the reply gives the
// distances afterwards. On an error out is left alone, so callers must not show it then.
LinkResult readDistances(Port& p, const rz74::DistanceRequest& req, rz74::Distances& out)
{
    const Reply r = sendChecked(p, proto::Code::LRS, rz74::distanceFields(req), 36, 60312);
    if (!r.ok()) return r.result;
    out = rz74::distancesOf(r.frame);
    return {};
}

// A temperature in tenths of a degree as the printer shows it: a space or
// '-', two digits, the tenths.
std::string temperature(int tenths)
{
    char t[16];
    // The sign is written separately because the whole part can be 0: -5 gives -00.5, which a
    // signed division would show without its minus. 237 gives 23.7 behind a space.
    std::snprintf(t, sizeof t, "%c%02d.%d", tenths < 0 ? '-' : ' ', std::abs(tenths) / 10 % 100, std::abs(tenths) % 10);
    return t;
}

// 215 gives 2.15, and 90 gives 0.90.
std::string version(int hundredths)
{
    char t[16];
    std::snprintf(t, sizeof t, "%0.2f", hundredths / 100.0);
    return t;
}

// Texts numbered from a base by a digit of the status; one outside the
// digits counts as the first.
std::string textOf(std::uint32_t base, int digit, int last)
{
    // With base 60005 and last 7, digit 3 gives text 60008, while 9 or -1 gives text 60005.
    return text(base + std::uint32_t(digit >= 0 && digit <= last ? digit : 0));
}

// "DIALOG_DISPLAY": the odometers once, then the printer's status at
// once and every three seconds while the dialog is open.
void statusDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    IdDialog d(rec.owner, "DIALOG_DISPLAY", "プリンタステータス表示・テスト");
    d.edit(6601, "ヘッド切れ警告距離(km)：");
    d.show(6606, "ラベル走行距離(km)：", "");
    d.show(6607, "本体走行距離(km)：", "");
    const std::pair<int, const char*> statusRows[] = {
        {6703, "ｷﾞｬｯﾌﾟｾﾝｻｰ："},   {6704, "ﾏｰｸｾﾝｻｰ："},  {6702, "剥離ｾﾝｻｰ："}, {6701, "ﾘﾎﾞﾝｾﾝｻｰ："},
        {6605, "ﾍｯﾄﾞ："},         {6604, "ﾍｯﾄﾞ抵抗："}, {6603, "ﾍｯﾄﾞ温度："}, {6614, "環境温度："},
        {6615, "ｴﾗｰｺｰﾄﾞ："},      {6602, "ｺﾝﾄﾛｰﾗｰ："},  {6616, "ﾌﾞｰﾄ："},     {6617, "ﾌﾟﾛｸﾞﾗﾑ："},
        {6618, "用紙停止位置："},
    };
    for (const auto& [id, label] : statusRows) d.show(id, label, "");
    const auto read = [&p](const rz74::DistanceRequest& r, rz74::Distances& out) { return readDistances(p, r, out); };
    const auto showDistances = [&d](const rz74::Distances& now) {
        d.setText(6601, std::to_string(now.warningKm));
        d.setText(6606, rz74::kmText(now.labelMm));
    };
    rz74::OdometerShown shown;
    LinkResult error;
    // checkOdometer gets the reading function as a callback and fills shown and error. Its result
    // decides below whose body distance is displayed.
    const bool stored = rz74::checkOdometer(rec.index, read, shown, error);
    if (!error.ok()) showError(rec, error);
    showDistances(shown.printer);
    // Without a true result from checkOdometer the body distance is the stored one, not the
    // printer's.
    d.setText(6607, rz74::kmText(stored ? shown.printer.bodyMm : shown.storedMm));

    QTimer timer;
    // The timer is started again only at the end of a reading, so a slow request or an open error
    // box delays the next reading and readings never overlap.
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &d, [&] {
        if (const LinkResult r = RzGetStatus(p); !r.ok()) {
            showError(rec, r);
        } else {
            const proto::StatusBlock& s = p.status;
            const std::pair<int, std::string> values[] = {
                {6703, std::to_string(s.gap)},
                {6704, std::to_string(s.mark)},
                {6702, std::to_string(s.peel)},
                {6701, std::to_string(s.ribbon)},
                {6605, text(s.headOpen ? 60003 : 60004)},
                {6604, textOf(60005, s.rank, 7)},
                {6603, temperature(s.headTemp)},
                {6614, temperature(s.ambientTemp)},
                {6615, std::to_string(s.printerError)},
                {6602, version(s.controller)},
                {6616, version(s.boot)},
                {6617, version(s.program)},
                {6618, textOf(60017, s.stopPosition, 6)},
            };
            for (const auto& [id, value] : values) d.setText(id, value);
        }
        timer.start(3000);
    });
    // The first reading runs from the dialog's own event loop, so a slow printer does not keep the
    // dialog from opening.
    timer.start(1);
    d.button(6619, "走行距離をｸﾘｱ", [&] {
        if (!rz74::questionBox(text(60411))) return;
        rz74::Distances now;
        // Mode '2' with setBody false is for the label distance shown here; the body's distance is
        // cleared in the high-level dialog with mode '0' and setBody true.
        if (const LinkResult r = read({.mode = '2', .warningKm = 0, .setBody = false, .bodyMm = 0}, now); !r.ok())
            return showError(rec, r);
        showDistances(now);
    });
    d.button(6620, "警告距離をｾｯﾄ", [&] {
        // An empty or unreadable field counts as 0 and is raised to 1; 300 is lowered to 250.
        const long km = std::clamp(d.number(6601).value_or(0), 1L, 250L);
        rz74::Distances now;
        if (const LinkResult r = read({.mode = '1', .warningKm = int(km), .setBody = false, .bodyMm = 0}, now); !r.ok())
            showError(rec, r);
    });
    d.button(2, "閉じる", nullptr);
    d.run();
    // Ends the readings before the timer and the dialog they write to are destroyed.
    timer.stop();
}

// "DIALOG_SENSOR": the gap and mark sensors' outputs, modes and
// references, on the status connection.
void sensorDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    IdDialog d(rec.owner, "DIALOG_SENSOR", "センサー感度の調整");
    d.show(6705, "ｷﾞｬｯﾌﾟｾﾝｻｰ出力：", "");
    d.show(6706, "ﾏｰｸｾﾝｻｰ出力：", "");
    d.edit(6703, "ｷﾞｬｯﾌﾟ基準：");
    d.show(6601, "ｷﾞｬｯﾌﾟ抵抗：", "");
    d.edit(6704, "ﾏｰｸ基準：");
    d.show(6506, "ﾏｰｸ抵抗：", "");
    struct Sensor {
        // The sensor's digit in a GMS request, '0' for gap and '1' for mark; the numbers that
        // follow are the ids of its controls.
        char which;
        int set, plus, minus, manual, automatic;
    };
    constexpr Sensor kGap{'0', 6016, 6502, 6503, 6504, 6505}, kMark{'1', 6017, 6507, 6508, 6509, 6510};
    for (const Sensor& s : {kGap, kMark}) {
        d.radio(s.manual, "手動");
        d.radio(s.automatic, "自動");
    }
    const auto gms = [&](const std::string& fields) {
        // These requests go on the status connection, and as keepOpen is left out it is closed
        // after each of them. The failure flag stands behind the last field, at 25.
        return sendChecked(p, proto::Code::GMS, fields, 25, 60311, Which::Status);
    };
    const auto request = [](char sensor, char gapManual, long gapRef, char gapStep, char markManual, long markRef,
                            char markStep) {
        // Ten characters: '1' to set, the sensor, then for gap and mark each a mode ('1' manual,
        // '0' automatic), a reference in two digits and a step. Gap in use, manual at 25 and one
        // up, with mark automatic at 30, gives 10125+0300.
        return std::string("1") + sensor + gapManual + family::digits(gapRef, 2) + gapStep + markManual +
               family::digits(markRef, 2) + markStep;
    };
    // Takes three requests: the status for the outputs, a GMS reading, and a GMS setting that
    // sends the same values back with the job's sensor chosen. The controls are filled from the
    // last reply, and an error on the way leaves the rest as they were.
    const auto refresh = [&] {
        if (const LinkResult r = RzGetStatus(p); !r.ok()) return showError(rec, r);
        d.setText(6705, std::to_string(p.status.gap));
        d.setText(6706, std::to_string(p.status.mark));
        const Reply read = gms("0" + std::string(9, '0'));
        if (!read.ok()) return showError(rec, read.result);
        // Option bit 1 of the job's print condition chooses the mark sensor; without a job or a
        // condition the gap sensor is used.
        const char sensor = rec.job && rec.job->condition && family::optionBit(*rec.job->condition, 1) ? '1' : '0';
        const Reply set = gms(request(sensor, read.at(15), std::max(0L, read.number(16, 2)), '0', read.at(20),
                                      std::max(0L, read.number(21, 2)), '0'));
        if (!set.ok()) return showError(rec, set.result);
        // In the reply the gap's mode is at 15, its reference at 16 and its resistance at 18; the
        // mark's follow at 20, 21 and 23, the numbers having two digits each.
        d.setText(6703, std::to_string(std::max(0L, set.number(16, 2))));
        d.setText(6601, std::to_string(std::max(0L, set.number(18, 2))));
        d.setText(6704, std::to_string(std::max(0L, set.number(21, 2))));
        d.setText(6506, std::to_string(std::max(0L, set.number(23, 2))));
        const bool gapInUse = set.at(14) == '0';
        for (const auto& [s, modeAt] : {std::pair{kGap, std::size_t(15)}, std::pair{kMark, std::size_t(20)}}) {
            // Both sensors' modes are shown, but only the controls of the sensor in use can be
            // operated, and its +1 and -1 only in manual mode.
            const bool manual = set.at(modeAt) != '0', inUse = (s.which == '0') == gapInUse;
            d.setChecked(s.manual, manual);
            d.setChecked(s.automatic, !manual);
            for (int id : {s.plus, s.minus}) d.enable(id, inUse && manual);
            for (int id : {s.manual, s.automatic, s.which == '0' ? 6703 : 6704, s.which == '0' ? 6601 : 6506})
                d.enable(id, inUse);
        }
    };
    // A setting sent for the sensor of the control pressed; step of that sensor.
    const auto adjust = [&](char sensor, char step) {
        // A request always carries the values of both sensors, so the other one's are sent as
        // displayed, with step '0', and only the pressed sensor gets the step.
        const Reply r =
            gms(request(sensor, d.checked(6505) ? '0' : '1', d.number(6703).value_or(0), sensor == '0' ? step : '0',
                        d.checked(6510) ? '0' : '1', d.number(6704).value_or(0), sensor == '1' ? step : '0'));
        if (!r.ok()) return showError(rec, r.result);
        // Reads everything back, so the fields show the printer's new values and not the typed
        // ones.
        refresh();
    };
    for (const Sensor& s : {kGap, kMark}) {
        d.button(s.set, "設定", [&, s] { adjust(s.which, '0'); });
        d.button(s.plus, "+1", [&, s] { adjust(s.which, '+'); });
        d.button(s.minus, "-1", [&, s] { adjust(s.which, '-'); });
        for (const auto& [id, manual] : {std::pair{s.manual, true}, std::pair{s.automatic, false}}) {
            auto* radio = qobject_cast<QAbstractButton*>(platform::ui::dialogItem(&d, id));
            QObject::connect(radio, &QAbstractButton::clicked, &d, [&, s, id = id, manual = manual] {
                // Both radios have to be right before adjust runs, because it reads the automatic
                // ones to build the request.
                d.setChecked(id == s.manual ? s.automatic : s.manual, false);
                d.setChecked(id, true);
                d.enable(s.plus, manual);
                d.enable(s.minus, manual);
                adjust(s.which, '0');
            });
        }
    }
    d.button(6011, "ﾌｨｰﾄﾞ", [&] {
        if (!YvPrFeedLabel(std::uint32_t(rec.index + 1), rec.job)) plugins::showPortError(rec.index);
    });
    d.button(2, "閉じる", nullptr);
    refresh();
    d.run();
    p.transport->close(Which::Status);
}

// A label of the job printed or fed from a parameter dialog, with the
// dialog owning the port's message boxes meanwhile.
void printFrom(const DialogRecord& rec, IdDialog& d, long count)
{
    void* const owner = plugins::portState(rec.index).ownerWindow;
    plugins::portState(rec.index).ownerWindow = &d;
    const std::uint32_t printerNo = std::uint32_t(rec.index + 1);
    // The steps depend on each other, and the first that fails skips the rest. The job and its
    // bitmap must exist, which the print button checks before calling.
    const bool started = YvPrInitPrinter(printerNo, rec.job) == 0 && YvPrIsPrintReady(std::uint32_t(rec.index), 1) &&
                         YvPrPrintOneLabel(printerNo, std::uint32_t(count), rec.job->labelBitmap, rec.job) == 0;
    // The wait begins only for a label that was started. Any end other than 1, finished, shows the
    // port's error.
    if (!started || waitJobEnd(&port(rec.index), &d) != 1) plugins::showPortError(rec.index);
    plugins::portState(rec.index).ownerWindow = owner;
}

void feedFrom(const DialogRecord& rec, IdDialog& d)
{
    // The earlier owner is put back at the end, so that no message box is later given to a dialog
    // that is gone.
    void* const owner = plugins::portState(rec.index).ownerWindow;
    plugins::portState(rec.index).ownerWindow = &d;
    const std::uint32_t printerNo = std::uint32_t(rec.index + 1);
    // A printer that does not start or is not ready is shown, and fed anyway.
    if (YvPrInitPrinter(printerNo, rec.job) == 0 && !YvPrIsPrintReady(std::uint32_t(rec.index), 2))
        plugins::showPortError(rec.index);
    if (!YvPrFeedLabel(printerNo, rec.job)) plugins::showPortError(rec.index);
    plugins::portState(rec.index).ownerWindow = owner;
}

// The buttons a running print or feed disables, and the count field.
void addRunButtons(IdDialog& d, const DialogRecord& rec, const std::function<bool()>& take)
{
    d.edit(6009, text(kCountName), "1");
    // The handlers hold rec by reference, so it has to outlive the dialog; this works because the
    // dialogs call run() before they return.
    d.button(6012, "発行", [&d, &rec, take] {
        long count = 0;
        // take comes first, so the dialog's values are taken over even when the count is then
        // refused. In the maintenance dialog that includes saving them.
        if (!take() || !rz74::inRange(d, 6009, text(kCountName), 1, 9999, &count)) return;
        if (rec.job && rec.job->labelBitmap) printFrom(rec, d, count);
    });
    d.button(6011, "フィード", [&d, &rec, take] {
        if (take() && rec.job) feedFrom(rec, d);
    });
}

// "DIALOG_HIGHLEVEL": values kept in memory until the maintenance
// dialog's next save.
void highLevelDialog(const DialogRecord& rec, Port& p)
{
    IdDialog d(rec.owner, "DIALOG_HIGHLEVEL", "高度な設定");
    addFields(d, kHighLevel);
    d.check(6090, "外部巻取りの強制発行");
    d.show(6607, "本体走行距離(km)：", "");
    showFields(d, p, kHighLevel);
    d.setChecked(6090, p.settings.param(kForcedIssueField) == "1");
    rz74::Distances now;
    // The default request is used to read the body's distance. An error is shown, and the dialog
    // opens all the same with that field empty.
    if (const LinkResult r = readDistances(p, {}, now); r.ok())
        d.setText(6607, rz74::kmText(now.bodyMm));
    else
        showError(rec, r);
    d.button(6015, "走行距離をｸﾘｱ", [&] {
        if (!rz74::questionBox(text(60412))) return;
        rz74::Distances cleared;
        const LinkResult r = readDistances(p, {.mode = '0', .warningKm = 0, .setBody = true, .bodyMm = 0}, cleared);
        if (!r.ok()) return showError(rec, r);
        // Shown without reading the reply again, as the request has just set the body's distance
        // to 0.
        d.setText(6607, "0");
    });
    const auto take = [&] {
        // A value out of range ends the take before the fixed fields and the forced-issue box are
        // written.
        if (!takeFields(d, p, kHighLevel)) return false;
        p.settings.setParam(kGapModeField, 0);
        p.settings.setParam(kMarkModeField, 0);
        for (int f : kHighLevelZeroFields) p.settings.setParam(f, 0);
        p.settings.setParam(kForcedIssueField, d.checked(6090) ? 1 : 0);
        return true;
    };
    d.button(1, "設定", [&] {
        if (take()) d.accept();
    });
    addRunButtons(d, rec, take);
    d.button(2, "取消", nullptr);
    d.run();
}

// A program file chosen, confirmed and sent to the printer.
void firmwareUpgrade(const DialogRecord& rec, Port& p)
{
    char file[260] = "";
    // A negative result or an empty name ends the upgrade before the question and before anything
    // is sent.
    if (GetFileNameFnSW(file, 38013, 0) < 0 || !*file) return;
    if (!rz74::questionBox(text(60024))) return;
    SetWaitCursorFnV(1);
    LinkResult r = p.transport->open(Which::Command, true);
    if (r.ok())
        r = rz74::sendFirmware(file, [&p](rz74::FirmwareStep step, const std::string& fields) {
            // The step is used as the index, so the codes have to stand in the order of
            // FirmwareStep.
            static constexpr proto::Code kCodes[] = {proto::Code::INS, proto::Code::IDS, proto::Code::INE};
            const Reply reply = send(p, kCodes[int(step)], fields, Which::Command, true);
            return rz74::FirmwareReply{reply.ok() ? LinkResult{} : reply.result, reply.frame};
        });
    p.transport->close(Which::Command);
    SetWaitCursorFnV(0);
    if (r.ok())
        rz74::informationBox(text(60016));
    else
        showError(rec, r);
}

// "DIALOG_MAINTENANCE".
void fillMaintenance(IdDialog& d, const Port& p)
{
    showFields(d, p, kSensors);
    d.setChecked(6708, p.settings.param(kHistoryField) == "1");
    showFields(d, p, kHistory);
    // Follows the check box set just above, so the order of these lines matters.
    for (const Field& f : kHistory) d.enable(f.id, d.checked(6708));
    d.setChecked(6001, p.settings.param(kShowErrorsField) == "1");
    showFields(d, p, kDensityRates);
    // The setting counts dots, eight to the millimetre: 640 is shown as 80. takeMaintenance
    // multiplies by 8 again, so the two have to stay in step.
    d.setText(6777, std::to_string(p.settings.paramValue(kHeadWidthField) / 8));
    select(d, 6801, p.settings.x + proto::kPositionLimit);
    select(d, 6803, p.settings.y + proto::kPositionLimit);
}

// The values in the order they are checked, each taken over at once;
// saved when all are in range.
bool takeMaintenance(IdDialog& d, Port& p)
{
    if (!takeFields(d, p, kSensors)) return false;
    p.settings.setParam(kHistoryField, d.checked(6708) ? 1 : 0);
    // With the box off the three history values are neither checked nor changed, so they return
    // when it is switched on again.
    if (d.checked(6708) && !takeFields(d, p, kHistory)) return false;
    p.settings.setParam(kShowErrorsField, d.checked(6001) ? 1 : 0);
    // Set again for every job from its print condition.
    p.settings.setParam(kOptionField, 0);
    if (!takeFields(d, p, kDensityRates)) return false;
    // A field without a number counts as 80 mm and gives 640 dots.
    p.settings.setParam(kHeadWidthField, d.number(6777).value_or(80) * 8);
    p.settings.x = d.selection(6801) - proto::kPositionLimit;
    p.settings.y = d.selection(6803) - proto::kPositionLimit;
    // Reached only when all checked fields are in range. An earlier return leaves the values taken
    // so far in memory but unsaved.
    saveSettings(p);
    return true;
}

void maintenanceDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    IdDialog d(rec.owner, "DIALOG_MAINTENANCE", "メンテナンス用パラメータの設定");
    addFields(d, kSensors);
    d.check(6708, "履歴制御");
    addFields(d, kHistory);
    d.check(6001, "印字検出エラーを表示");
    addFields(d, kDensityRates);
    d.show(6777, "ヘッド幅(mm)：", "");
    d.choice(6801, "X：", adjustments());
    d.choice(6803, "Y：", adjustments());
    // Fills the controls before the check box is connected, so it has to enable the history fields
    // itself.
    fillMaintenance(d, p);
    if (auto* history = platform::ui::dialogItem(&d, 6708))
        QObject::connect(qobject_cast<QAbstractButton*>(history), &QAbstractButton::toggled, &d, [&d](bool on) {
            for (const Field& f : kHistory) d.enable(f.id, on);
        });
    d.button(1, "設定", [&] {
        if (takeMaintenance(d, p)) d.accept();
    });
    addRunButtons(d, rec, [&] { return takeMaintenance(d, p); });
    d.button(6794, "初期値に戻る", [&] {
        if (ConfirmMessageFnSW(&d, 50036, nullptr, 0) != 6) return;
        // Replaces the settings in memory only; they are saved with the next successful take. The
        // port's address is kept apart from them and does not change.
        p.settings = proto::RzDefaultPortSettings();
        fillMaintenance(d, p);
        // The head-break warning back at 30 km.
        if (const Reply r = send(p, proto::Code::LRS, "1030" + std::string("0") + std::string(9, '0')); !r.ok())
            showError(rec, r.result);
    });
    // The button handlers refer to this record, so it has to live as long as the dialog and not
    // just for one press.
    DialogRecord inner = rec;
    inner.owner = &d;
    d.button(6774, "高度な設定", [&] {
        // The dialog opens only after the code is accepted. It works on the same Port, so what it
        // takes over is saved by this dialog's next take.
        if (rz74::askCode(&d, rz74::AccessCode::Advanced)) highLevelDialog(inner, p);
    });
    d.button(6720, "ﾌﾟﾘﾝﾀ状態表示", [&] { statusDialog(inner); });
    d.button(6200, "各種ﾃｽﾄ", [&] {
        // A failed start is shown, and the tests open all the same.
        if (YvPrInitPrinter(std::uint32_t(rec.index + 1), rec.job) != 0) plugins::showPortError(rec.index);
        testsDialog(inner);
    });
    d.button(6219, "RZｱﾄﾞﾚｽ変更", [&] { addressDialog(inner); });
    d.button(6930, "ｱｸｾｽｺｰﾄﾞ変更", [&] { rz74::accessCodeDialog(&d); });
    d.button(6220, "RZﾊﾞｰｼﾞｮﾝｱｯﾌﾟ", [&] { firmwareUpgrade(rec, p); });
    d.button(2, "取消", nullptr);
    d.run();
}

// An address typed into the settings dialog; 0 when it is none.
std::uint32_t typedAddress(const IdDialog& d)
{
    return family::addressOfText(d.text(6101)).value_or(0);
}

void settingsDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    loadSettings(p);
    IdDialog d(rec.owner, "DIALOG_RZ53RSE", "プリンタRZ-53RSeの設定");
    d.edit(6101, "IPｱﾄﾞﾚｽ：", p.address ? family::addressText(p.address) : std::string());
    const rz74::Build& b = rz74::thisBuild();
    // Density, width and length are kept in tenths and shown as whole numbers, so a density of 80
    // reads 8; the speeds need no conversion.
    d.show(6308, "ドット/mm：", std::to_string(b.density / 10));
    d.show(6309, "最大印字幅(mm)：", std::to_string(b.largestWidth / 10));
    d.show(6310, "最大印字長(mm)：", std::to_string(b.largestLength / 10));
    d.show(6311, "最低速度(mm/s)：", std::to_string(b.lowestSpeed));
    d.show(6312, "最高速度(mm/s)：", std::to_string(b.highestSpeed));
    // The address taken over and saved; false when there is none.
    const auto takeAddress = [&] {
        const std::uint32_t a = typedAddress(d);
        if (a == 0) {
            showError(rec, {plugins::kErrorNoAddress, plugins::kNoError});
            return false;
        }
        p.address = a;
        // Saved before any further dialog opens, because those read the settings again and would
        // bring back the old address.
        saveSettings(p);
        return true;
    };
    d.button(1, "設定", [&] {
        if (takeAddress()) d.accept();
    });
    d.button(6003, "ｾﾝｻｰ感度調整", [&] {
        if (!takeAddress()) return;
        DialogRecord inner = rec;
        inner.owner = &d;
        sensorDialog(inner);
    });
    d.button(6306, "ﾒﾝﾃﾅﾝｽ・ﾙｰﾁﾝ", [&] {
        // The address is checked and saved before the access code is asked for, so it stays saved
        // when the code is refused.
        if (!takeAddress() || !rz74::askCode(&d, rz74::AccessCode::Maintenance)) return;
        DialogRecord inner = rec;
        inner.owner = &d;
        maintenanceDialog(inner);
        // The maintenance dialog changes the settings in memory even when it is cancelled after a
        // failed check, so the saved ones are read back. The address may have changed there too,
        // hence the new text in the field.
        loadSettings(p);
        d.setText(6101, p.address ? family::addressText(p.address) : std::string());
    });
    d.button(2, "取消", nullptr);
    d.button(9, "ﾍﾙﾌﾟ", [] { rz74::openHelp(); });
    d.run();
}

}  // namespace

int waitJobEnd(Port* p, void* owner)
{
    // A null port is handed on as a null job, leaving that case to the shared function.
    if (!p) return rz74::waitJobEnd(nullptr, owner);
    // Binds the shared wait to this port. The callbacks hold the pointer, so the port has to stay
    // in place until the wait returns.
    const rz74::WaitedJob job{.index = p->index,
                              .poll =
                                  [p] {
                                      std::int32_t count = 0;
                                      LinkResult r;
                                      // A feed is polled with mode 1 and a print with 0; jobKind
                                      // was set when the job was started.
                                      const std::uint32_t mode = p->jobKind == JobKind::Feed ? 1 : 0;
                                      const int result = printFinished(*p, mode, count, r);
                                      // Each poll stores its result in the port's state, which is
                                      // where the callers' showPortError finds the error after the
                                      // wait.
                                      plugins::portState(p->index).error = r.error;
                                      plugins::portState(p->index).detail = r.detail;
                                      return result;
                                  },
                              .stop = [p] { return stopPrint(*p); },
                              .closeCommand = [p] { p->transport->close(Which::Command); }};
    return rz74::waitJobEnd(&job, owner);
}

// The setup needs a job whose format has a width and a length; otherwise it shows 60321 and
// returns 0 without opening. Once the dialog has been open the result is 1, even when the user
// cancelled.
std::int32_t printerSetup(void* owner, int index, YvPrJobInfo* job)
{
    std::uint16_t width = 0, length = 0;
    if (job && job->fmtHeader) {
        // Copied byte by byte because the header is a byte buffer whose fields need not be aligned
        // for a 16-bit read.
        std::memcpy(&width, job->fmtHeader + 36, 2);
        std::memcpy(&length, job->fmtHeader + 38, 2);
    }
    if (width == 0 || length == 0) {
        showError(DialogRecord{index, nullptr, job}, {60321, plugins::kNoError});
        return 0;
    }
    settingsDialog({index, static_cast<QWidget*>(owner), job});
    return 1;
}

}  // namespace rz53
