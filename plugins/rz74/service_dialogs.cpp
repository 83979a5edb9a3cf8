/*
 * Edits a port's parameters in service dialogs, feeds and prints with the values on screen, and
 * runs the printer's own test patterns. Accepted fields go into the port's settings in memory,
 * which feeding and printing then use; no dialog here saves them to the settings file. Feeds,
 * label prints and test-print polls go through the YvPr functions, while the distance and
 * test-pattern requests are sent to the port directly. Since opening the printer reloads the saved
 * settings, code that opens it must first keep a copy of the edited ones.
 */
#include "service_dialogs.h"

#include "dialogs.h"
#include "printing.h"

#include "common/yvlib.h"
#include "printengine/plugin_entries.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <filesystem>

extern "C" YvPrInitPrinterFn YvPrInitPrinter;
extern "C" YvPrIsPrintReadyFn YvPrIsPrintReady;
extern "C" YvPrPrintOneLabelFn YvPrPrintOneLabel;
extern "C" YvPrFeedLabelFn YvPrFeedLabel;
extern "C" YvPrStopPrintFn YvPrStopPrint;
extern "C" YvPrIsPrintFinishedFn YvPrIsPrintFinished;

namespace rz74 {
namespace {

using namespace std::chrono_literals;

// Port index 0 is printer 1. YvPrIsPrintReady is the exception among the calls below: it gets the
// index itself.
std::uint32_t printerNo(const DialogRecord& rec)
{
    return static_cast<std::uint32_t>(rec.index + 1);
}

// The torque dialog's fields, in the order of its range check.
constexpr ParamField kTorqueFields[] = {
    {6446, 46}, {6447, 47}, {6448, 48}, {6452, 52}, {6453, 53}, {6454, 54}, {6455, 55}, {6456, 56}, {6457, 57},
    {6458, 58}, {6459, 59}, {6460, 60}, {6461, 61}, {6462, 62}, {6463, 63}, {6464, 64}, {6465, 65}, {6466, 66},
    {6467, 67}, {6468, 68}, {6469, 69}, {6470, 70}, {6471, 71}, {6472, 72}, {6473, 73}, {6474, 74},
};

// What "ﾄﾙｸ初期化" sets for each ribbon and paper.
struct TorqueReset {
    int radio;
    const char* name;
    long reverse, reverseSpeed, frontAdjust, rear80, rear35, rearStop;  // parameters 46, 48, 54, 65, 66, 69
};
// The first row is the default, and the first and last rows bound the radio group for checkRadio,
// so the rows must stay in the order of their ids.
constexpr TorqueReset kTorqueResets[] = {
    {6921, "標準の設定", 20, 60, 0, 85, 67, 45},
    {6922, "ﾜｯｸｽﾘﾎﾞﾝ+ﾕﾎﾟ紙", 20, 60, -10, 70, 60, 30},
    {6923, "ﾚｼﾞﾝﾘﾎﾞﾝ+ﾕﾎﾟ紙", 20, 60, 0, 70, 60, 30},
};

void torqueDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    const HeadModel& m = thisBuild().head;
    IdDialog d(rec.owner, "DIALOG_TORQUE", "ﾄﾙｸ設定");
    addParams(d, kTorqueFields);
    for (const TorqueReset& t : kTorqueResets) d.radio(t.radio, t.name, &t == kTorqueResets);
    showParams(d, p.settings, kTorqueFields);
    // The reset changes six parameters in the port's settings and fills the fields again from
    // there; the other torque parameters keep their stored values. With 6922 chosen, parameter 54
    // becomes -10, 65 becomes 70 and 69 becomes 30.
    d.button(6924, "ﾄﾙｸ初期化", [&] {
        if (!questionBox(text(60680))) return;
        const auto chosen = std::find_if(std::begin(kTorqueResets), std::end(kTorqueResets),
                                         [&](const TorqueReset& t) { return d.checked(t.radio); });
        // With no radio button checked the first row applies.
        const TorqueReset& t = chosen == std::end(kTorqueResets) ? kTorqueResets[0] : *chosen;
        for (const auto& [param, value] :
             {std::pair{46, t.reverse}, std::pair{48, t.reverseSpeed}, std::pair{54, t.frontAdjust},
              std::pair{65, t.rear80}, std::pair{66, t.rear35}, std::pair{69, t.rearStop}})
            p.settings.setParam(m, param, value);
        showParams(d, p.settings, kTorqueFields);
    });
    for (const TorqueReset& t : kTorqueResets)
        QObject::connect(qobject_cast<QAbstractButton*>(platform::ui::dialogItem(&d, t.radio)),
                         &QAbstractButton::clicked, &d, [&d, radio = t.radio] {
                             platform::ui::checkRadio(&d, kTorqueResets[0].radio, std::end(kTorqueResets)[-1].radio,
                                                      radio);
                         });
    d.button(1, "設定", [&] {
        // The dialog stays open when a field is refused.
        if (takeParams(d, p.settings, kTorqueFields)) d.accept();
    });
    d.button(2, "取消", nullptr);
    d.run();
}

// The advanced dialog's fields, in the order of its range check.
constexpr ParamField kAdvancedFields[] = {
    {6402, 2},  {6419, 19},       {6420, 20}, {6421, 21}, {6422, 22}, {6423, 23},      {6424, 24}, {6425, 25},
    {6426, 26}, {6427, 27},       {6428, 28}, {6429, 29}, {6430, 30}, {6431, 31},      {6432, 32}, {6433, 33},
    {6434, 34}, {6435, 35},       {6436, 36}, {6437, 37}, {6438, 38}, {6023, 0, true}, {6037, 49}, {6038, 50},
    {6039, 51}, {6090, 76, true}, {6092, 77}, {6093, 78}, {6094, 79},
};

}  // namespace

void enableAll(IdDialog& d, std::initializer_list<int> ids, bool on)
{
    for (int id : ids) d.enable(id, on);
}

void printFrom(IdDialog& d, const DialogRecord& rec, long count)
{
    Port& p = port(rec.index);
    // Put back at three points: once the printer is ready, after the wait, and on every failure.
    const proto::PortSettings edited = p.settings;
    // Opening the printer and a job with its own error box show their
    // failures themselves.
    const bool ownBox = rec.job && rec.job->errorBoxFlag == 1;
    // Every failure restores the edited values; the error box is added only when nobody has shown
    // one yet.
    const auto failed = [&](bool shown) {
        p.settings = edited;
        if (!shown) plugins::showPortError(rec.index);
    };
    if (YvPrInitPrinter(printerNo(rec), rec.job) != 0) return failed(true);
    if (YvPrIsPrintReady(static_cast<std::uint32_t>(rec.index), 1) != 1) return failed(false);
    // Must come before the print call, so that the label goes out with the dialog's values and not
    // the saved ones.
    p.settings = edited;
    if (YvPrPrintOneLabel(printerNo(rec), static_cast<std::uint32_t>(count), rec.job ? rec.job->labelBitmap : nullptr,
                          rec.job) != 0)
        return failed(ownBox);
    // Any answer but 1 is a failed or stopped job, whose error waitJobEnd has left in the port's
    // state for the box.
    if (waitJobEnd(&p, &d) != 1) failed(false);
    p.settings = edited;
}

void feedFrom(const DialogRecord& rec, bool openFirst)
{
    if (openFirst) {
        // No box here, since opening the printer shows its own failure.
        if (YvPrInitPrinter(printerNo(rec), rec.job) != 0) return;
        if (YvPrIsPrintReady(static_cast<std::uint32_t>(rec.index), 2) != 1) return plugins::showPortError(rec.index);
    }
    // Here 0 means failure, the reverse of YvPrInitPrinter and YvPrPrintOneLabel.
    if (YvPrFeedLabel(printerNo(rec), rec.job) == 0) plugins::showPortError(rec.index);
}

void advancedDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    IdDialog d(rec.owner, "DIALOG_HIGHLEVEL", "RZ-74S高度な設定");
    addParams(d, kAdvancedFields);
    showParams(d, p.settings, kAdvancedFields);
    d.edit(6063, text(60679), "1");
    d.show(6064, "本体走行距離：", "");
    Distances now;
    // An empty request only reads the distances. If it fails, the error is shown and the dialog
    // still opens, with the distance left blank.
    if (const LinkResult r = readDistances(p, {}, now); r.ok())
        d.setText(6064, kmText(now.bodyMm));
    else
        showError(rec.index, r);
    // Feeding and printing read the port's settings, not the fields, so both buttons call this
    // first and do nothing when a value is refused.
    const auto take = [&] { return takeParams(d, p.settings, kAdvancedFields); };
    // The set and cancel buttons are in the list too, so the dialog cannot be closed by them while
    // a feed or print runs.
    const std::initializer_list<int> buttons = {1, 2, 6011, 6012, 6015, 6095};
    d.button(1, "設定", [&] {
        if (take()) d.accept();
    });
    d.button(6011, "フィード", [&] {
        if (!take()) return;
        enableAll(d, buttons, false);
        // Passing true would open the printer and load the saved settings over the values just
        // taken.
        feedFrom(rec, false);
        enableAll(d, buttons, true);
    });
    d.button(6012, "発行", [&] {
        long count = 0;
        if (!take() || !inRange(d, 6063, text(60679), 1, 9999, &count)) return;
        enableAll(d, buttons, false);
        printFrom(d, rec, count);
        enableAll(d, buttons, true);
    });
    d.button(6015, "走行距離をｸﾘｱ", [&] {
        if (!questionBox(text(60412))) return;
        Distances cleared;
        // The same request that reads the distances sets the body distance when setBody is true,
        // here to 0.
        const LinkResult r = readDistances(p, {.mode = '0', .warningKm = 0, .setBody = true, .bodyMm = 0}, cleared);
        if (!r.ok()) return showError(rec.index, r);
        d.setText(6064, "0");
    });
    d.button(6095, "ﾄﾙｸ設定", [&] {
        // A copy, so that the torque dialog gets this dialog as its owner. The two dialogs share
        // no parameter, so taking the fields here later does not undo what was set there.
        DialogRecord inner = rec;
        inner.owner = &d;
        torqueDialog(inner);
    });
    d.button(2, "取消", nullptr);
    d.run();
}

namespace {

// The position in each of these three lists is the digit sent to the printer, so reordering an
// entry changes what is printed.
constexpr const char* kPatterns[] = {"標準", "細線", "普線", "太線", "中央縦線", "Aﾊﾟﾀｰﾝ", "Bﾊﾟﾀｰﾝ"};
constexpr const char* kPositions[] = {"全体", "左側", "中央", "右側"};
constexpr const char* kModes[] = {"通常発行", "1秒間隔で連続発行", "2秒間隔で連続発行"};

template <std::size_t N>
std::vector<std::string> entries(const char* const (&list)[N])
{
    return {std::begin(list), std::end(list)};
}

// The printer's own test patterns, polled while they print.
class TestPrint {
public:
    explicit TestPrint(const DialogRecord& rec)
        : rec_(rec), p_(port(rec.index)), d_(rec.owner, "DIALOG_74SE_TESTPRT", "RZ74S印字ﾃｽﾄ")
    {
        d_.choice(6801, "ﾊﾟﾀｰﾝ：", entries(kPatterns));
        d_.choice(6802, "位置：", entries(kPositions));
        d_.choice(6803, "発行方法：", entries(kModes));
        d_.edit(6063, text(60679), "1");
        // The count can be edited only in mode 0; the two continuous modes run until stopped.
        QObject::connect(qobject_cast<QComboBox*>(platform::ui::dialogItem(&d_, 6803)), &QComboBox::currentIndexChanged,
                         &d_, [this](int mode) { d_.enable(6063, mode == 0); });
        d_.button(1, "OK", [this] { start(); });
        // Asks the printer to stop and notes the time; the loop in poll sees the flag and ends the
        // wait.
        d_.button(6096, "中止", [this] {
            YvPrStopPrint(printerNo(rec_));
            stopTime_ = Clock::now();
            stopped_ = true;
        });
        d_.button(2, "ｷｬﾝｾﾙ", [this] {
            if (running_) return;
            d_.reject();
        });
    }
    // The flag belongs to the port and outlives the dialog, so it is cleared here however the
    // dialog ends.
    ~TestPrint()
    {
        p_.keepStatusOpen = false;
        p_.transport->close(Which::Status);
    }
    void run() { d_.run(); }

private:
    void start()
    {
        // poll handles events while it waits, so a click can arrive during a running test.
        if (running_) return;
        long count = 0;
        const int mode = std::max(0, d_.selection(6803));
        if (mode == 0 && !inRange(d_, 6063, text(60679), 1, 9999, &count)) return;
        // The continuous modes send a count as well: an unreadable field gives 1, and 12000
        // becomes 9999.
        if (mode != 0) count = std::clamp(d_.number(6063).value_or(1), 0L, 9999L);
        running_ = true;
        enableAll(d_, {1, 2}, false);
        stopped_ = false;
        // One digit each for pattern, position and mode, then the count in four: the third pattern
        // at the fourth position in mode 0 starts with "230". A list without a selection counts as
        // its first entry.
        const std::string fields = std::to_string(std::max(0, d_.selection(6801))) +
                                   std::to_string(std::max(0, d_.selection(6802))) + std::to_string(mode) +
                                   proto::digits(count, 4);
        // The status connection must be open before the test starts, as its reports are polled
        // there.
        LinkResult r = p_.transport->open(Which::Status, false);
        const Reply sent = r.ok() ? sendChecked(p_, proto::Code::PTS, fields, 16, 60320) : Reply{};
        if (!r.ok() || !sent.ok()) {
            showError(rec_.index, r.ok() ? sent.result : r);
        } else {
            p_.lastReport = Clock::now();
            // Set before polling, so that a finished report does not close the connection between
            // polls.
            p_.keepStatusOpen = true;
            poll(mode != 0, count);
        }
        enableAll(d_, {1, 2}, true);
        running_ = false;
    }
    void poll(bool continuous, long count)
    {
        const bool peel = plugins::portState(rec_.index).peel;
        const auto begun = Clock::now();
        for (;;) {
            // Handles the dialog's events as well, without which the stop button would not react.
            DoEventsFnV(&d_, 100);
            std::int32_t remaining = static_cast<std::int32_t>(count);
            const int result = YvPrIsPrintFinished(printerNo(rec_), &remaining, peel ? 1 : 0, 0);
            if (result == -1 || result == -3 || result == -4) break;
            if (result == -2 && peel) continue;
            const auto now = Clock::now();
            const bool stopWindow = !stopped_ || now - stopTime_ < 5000ms;
            // Mode 0 ends with result 1 or ten seconds after the start, whichever is first; a
            // continuous test has no such limit. After a stop, polling lasts five seconds at most:
            // stopped at 3 s, a continuous test is left at about 8 s unless an error ends it
            // sooner.
            const bool going = continuous || (result != 1 && now - begun < 10000ms);
            if (!(stopWindow && going)) break;
        }
        // Both 0 and kNoError stand for no error.
        const std::uint32_t error = plugins::portState(rec_.index).error;
        if (error != 0 && error != plugins::kNoError) plugins::showPortError(rec_.index);
    }

    DialogRecord rec_;
    Port& p_;
    IdDialog d_;
    bool running_ = false, stopped_ = false;
    Clock::time_point stopTime_{};
};

}  // namespace

void testPrintDialog(const DialogRecord& rec)
{
    TestPrint t(rec);
    t.run();
}

}  // namespace rz74
