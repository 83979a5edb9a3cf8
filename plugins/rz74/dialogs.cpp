#include "dialogs.h"

#include "dialog_kit.h"
#include "maintenance.h"
#include "printing.h"
#include "service_dialogs.h"

#include "common/yvlib.h"
#include "platform/ui/prompt.h"
#include "printengine/plugin_entries.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <array>
#include <cstring>

extern "C" YvPrInitPrinterFn YvPrInitPrinter;
extern "C" YvPrFeedLabelFn YvPrFeedLabel;

namespace rz74 {
namespace {

using namespace std::chrono_literals;

void headBreakDialog(const DialogRecord& rec);
void motorDialog(const DialogRecord& rec);

// The tests dialog "DIALOG_RZ74SE_TEST": each button one request.
void testsDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    loadSettings(p);
    IdDialog d(rec.owner, "DIALOG_RZ74SE_TEST", "RZ-74S各種ﾃｽﾄ");
    const auto test = [&](proto::Code code, std::uint32_t error, const char* pass) {
        const LinkResult r = simpleTest(p, code, error);
        if (!r.ok())
            showError(rec.index, r);
        else if (pass)
            passBox(pass);
    };
    d.button(6019, "ﾍｯﾄﾞﾘﾌﾄﾃｽﾄ", [&] { test(proto::Code::HLS, 60318, "ヘッドリフトテストの結果は：正常。"); });
    d.button(6020, "ｵｰﾄｶｯﾄﾃｽﾄ", [&] { test(proto::Code::ACS, 60319, "オートカットテストの結果は：正常。"); });
    d.button(6915, "ﾌﾞｻﾞｰﾃｽﾄ", [&] { test(proto::Code::BZS, 60306, nullptr); });
    d.button(6916, "LEDﾃｽﾄ", [&] { test(proto::Code::LES, 60305, nullptr); });
    d.button(6016, "RS-232Cﾃｽﾄ", [&] {
        p.transport->open(Which::Command, true);
        p.transport->setTimeout(Which::Command, 60000ms);
        Reply r = send(p, proto::Code::CMS, "", Which::Command, 100, true);
        p.transport->setTimeout(Which::Command, 10000ms);
        p.transport->close(Which::Command);
        if (r.ok() && r.at(14) == '1') r.result = {60322, plugins::kNoError};
        if (r.ok() && r.at(13) != '0') r.result = {60326, plugins::kNoError};
        if (!r.ok() || !r.result.ok()) return showError(rec.index, r.result);
        passBox("RS-232Cテストの結果は：正常。");
    });
    d.button(6917, "ﾛｰﾀﾘｰｽｲｯﾁﾃｽﾄ", [&] {
        const Reply r = sendChecked(p, proto::Code::RTS, "", 14, 60323);
        if (!r.ok()) return showError(rec.index, r.result);
        passBox(std::string("ロータリースイッチの値は：") + r.at(13));
    });
    d.button(6015, "ﾍｯﾄﾞ切れﾁｪｯｸ", [&] { headBreakDialog(rec); });
    d.button(6021, "印字ﾃｽﾄ", [&] {
        DialogRecord inner = rec;
        inner.owner = &d;
        testPrintDialog(inner);
    });
    d.button(6014, "ﾓｰﾀｰﾃｽﾄ", [&] {
        const LinkResult r = simpleTest(p, proto::Code::MIS, 60407);
        if (!r.ok()) return showError(rec.index, r);
        motorDialog(rec);
        if (const LinkResult end = simpleTest(p, proto::Code::MES, 60409); !end.ok()) showError(rec.index, end);
    });
    d.button(2, "終了", nullptr);
    d.run();
}

// "DIALOG_MOTO_TEST": each motor started and stopped by its button; a
// button shows its stop text only once the printer has started the motor.
void motorDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    IdDialog d(rec.owner, "DIALOG_MOTO_TEST", "RZ-74Sﾓｰﾀｰﾃｽﾄ");
    static const char* const kMotors[] = {"内部巻取りﾓｰﾀｰ", "外部巻取りﾓｰﾀｰ", "ﾌｧﾝ",   "ﾘﾎﾞﾝ正転",
                                          "ﾘﾎﾞﾝ逆転",       "ｵｰﾄｶｯﾀｰ",        "ｿﾚﾉｲﾄﾞ"};
    std::array<bool, 7> running{};
    for (int i = 0; i < 7; ++i) {
        const int id = 6013 + i;
        d.button(id, std::string(kMotors[i]) + " 開始", [&, i, id] {
            const bool start = !running[std::size_t(i)];
            const Reply r = sendChecked(p, proto::Code::MTS, std::to_string(i) + (start ? "1" : "0"), 13, 60408);
            if (!r.ok()) return showError(rec.index, r.result);
            running[std::size_t(i)] = start;
            d.setText(id, std::string(kMotors[i]) + (start ? " 停止" : " 開始"));
        });
    }
    d.button(2, "終了", nullptr);
    d.run();
}

// "DIALOG_SENSOR": the cutter position and the gap and mark sensors.
void sensorDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    loadSettings(p);
    IdDialog d(rec.owner, "DIALOG_SENSOR", "RZ-74Sｾﾝｻｰ・ｶｯﾄ調整");
    d.show(6065, "位置(dot)：", "");
    d.show(6066, "位置(mm)：", "");
    d.show(6067, "動作回数：", "");
    d.show(6705, "ｷﾞｬｯﾌﾟ出力：", "");
    d.show(6706, "ﾏｰｸ出力：", "");
    d.edit(6703, "ｷﾞｬｯﾌﾟ基準：");
    d.edit(6704, "ﾏｰｸ基準：");
    d.radio(6504, "手動");
    d.radio(6505, "自動");
    d.radio(6509, "手動");
    d.radio(6510, "自動");
    const auto showCutter = [&](const Reply& r) {
        d.setText(6065, std::to_string(std::max(0L, r.number(22, 4))));
        d.setText(6066, std::string(r.at(26) == '1' ? "-" : " ") + std::to_string(std::max(0L, r.number(27, 4))) + "." +
                            r.at(31));
        d.setText(6067, std::to_string(std::max(0L, r.number(32, 8))));
    };
    // GMS set with the sensor of the job and the references and modes given.
    const auto setSensors = [&](char sensor, char gapManual, long gapRef, char gapStep, char markManual, long markRef,
                                char markStep) {
        const std::string fields = std::string("1") + sensor + gapManual + proto::digits(gapRef, 2) + gapStep +
                                   markManual + proto::digits(markRef, 2) + markStep;
        return sendChecked(p, proto::Code::GMS, fields, 25, 60311, Which::Status);
    };
    const auto refresh = [&] {
        const Reply cutter = sendChecked(p, proto::Code::CPS, "00", 16, 60316);
        if (!cutter.ok()) return showError(rec.index, cutter.result);
        showCutter(cutter);
        if (LinkResult r = RzGetStatus(p); !r.ok()) return showError(rec.index, r);
        p.transport->close(Which::Command);
        d.setText(6705, std::to_string(p.status.gap));
        d.setText(6706, std::to_string(p.status.mark));
        const Reply read = sendChecked(p, proto::Code::GMS, "0000000000", 25, 60311, Which::Status);
        if (!read.ok()) return showError(rec.index, read.result);
        const char sensor = rec.job && rec.job->condition && proto::optionBit(*rec.job->condition, 1) ? '1' : '0';
        const Reply set = setSensors(sensor, read.at(15), std::max(0L, read.number(16, 2)), '0', read.at(20),
                                     std::max(0L, read.number(21, 2)), '0');
        if (!set.ok()) return showError(rec.index, set.result);
        d.setText(6703, std::to_string(std::max(0L, set.number(16, 2))));
        d.setText(6704, std::to_string(std::max(0L, set.number(21, 2))));
        d.setChecked(6504, set.at(15) != '0');
        d.setChecked(6505, set.at(15) == '0');
        d.setChecked(6509, set.at(20) != '0');
        d.setChecked(6510, set.at(20) == '0');
        const bool gap = set.at(14) == '0';
        for (int id : {6703, 6504, 6505, 6502, 6503}) d.enable(id, gap);
        for (int id : {6704, 6509, 6510, 6507, 6508}) d.enable(id, !gap);
    };
    const auto adjust = [&](char sensor, char gapStep, char markStep) {
        const Reply r = setSensors(sensor, d.checked(6504) ? '1' : '0', d.number(6703).value_or(0), gapStep,
                                   d.checked(6509) ? '1' : '0', d.number(6704).value_or(0), markStep);
        if (!r.ok()) return showError(rec.index, r.result);
        refresh();
    };
    d.button(6016, "設定", [&] { adjust('0', '0', '0'); });
    d.button(6502, "+1", [&] { adjust('0', '+', '0'); });
    d.button(6503, "-1", [&] { adjust('0', '-', '0'); });
    d.button(6017, "設定", [&] { adjust('1', '0', '0'); });
    d.button(6507, "+1", [&] { adjust('1', '0', '+'); });
    d.button(6508, "-1", [&] { adjust('1', '0', '-'); });
    // The cut position moved: the printer's new position, plus one, goes
    // with every print from now on.
    const auto move = [&](const char* action) {
        const Reply r = sendChecked(p, proto::Code::CPS, action, 16, 60316);
        if (!r.ok()) return showError(rec.index, r.result);
        showCutter(r);
        if (rec.job && rec.job->condition)
            rec.job->condition->override1 = static_cast<std::uint16_t>(d.number(6065).value_or(0) + 1);
    };
    d.button(6068, "位置初期化", [&] { move("20"); });
    d.button(6069, "奥へ移動", [&] { move("1+"); });
    d.button(6070, "手前へ移動", [&] { move("1-"); });
    d.button(6011, "ﾌｨｰﾄﾞ", [&] {
        if (YvPrFeedLabel(static_cast<std::uint32_t>(rec.index + 1), rec.job) == 0) plugins::showPortError(rec.index);
    });
    d.button(2, "閉じる", nullptr);
    refresh();
    d.run();
}

// The head-break list of an HCR reply: the count, then each broken dot,
// tab-separated, a line break after every fifth.
std::string headBreakList(const Reply& r)
{
    const long count = std::max(0L, r.number(20, 2));
    std::string list = "ﾍｯﾄﾞ切れ数:" + std::to_string(count) + "\n";
    for (long i = 0; i < count; ++i) {
        const long at = r.number(22 + std::size_t(i) * 4, 4);
        list += "切れ位置" + std::to_string(i + 1) + ":" + std::to_string(at) + "dot";
        list += (i + 1) % 5 == 0 ? "\n" : "\t";
    }
    return list;
}

// "DIALOG_HEAD_EXPIRE": the head's dots checked between two positions.
void headBreakDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    IdDialog d(rec.owner, "DIALOG_HEAD_EXPIRE", "ﾍｯﾄﾞ切れﾁｪｯｸ");
    d.edit(6072, "開始：", "1");
    d.edit(6073, "終了：", std::to_string(thisBuild().head.headWidth));
    d.button(1, "OK", [&] {
        const long top = thisBuild().head.headWidth;
        long from = 0, to = 0;
        if (!inRange(d, 6072, "検出位置", 1, top, &from) || !inRange(d, 6073, "検出位置", 1, top, &to)) return;
        const Reply r = sendChecked(
            p, proto::Code::HCS, proto::digits(std::min(from, to), 4) + proto::digits(std::max(from, to), 4) + "0020",
            16, 60317, Which::Command, 250);
        if (!r.ok()) return showError(rec.index, r.result);
        if (r.number(20, 2) > 0)
            warningBox(headBreakList(r));
        else
            informationBox(headBreakList(r), kConfirmCaption);
    });
    d.button(2, "ｷｬﾝｾﾙ", nullptr);
    d.run();
}

// "DIALOG_RZ74SE_IP": the printer's own address, mask and gateway.
void addressDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    loadSettings(p);
    const std::string printerNo = proto::digits(rec.index + 1, 2);
    const Reply now = send(p, proto::Code::ADS, "0" + std::string(12, '0') + std::string(36, '0') + printerNo);
    const auto failed = [](const Reply& r) {
        if (!r.ok()) return r.result;
        const long result = r.number(13, 3);
        if (r.at(66) == '1' || result != 0) return LinkResult{std::uint32_t(result > 0 ? result : 60302), 300};
        return LinkResult{};
    };
    if (const LinkResult f = failed(now); !f.ok()) return showError(rec.index, f);
    IdDialog d(rec.owner, "DIALOG_RZ74SE_IP", "RZ-74S IPｱﾄﾞﾚｽ設定");
    const auto dotted = [&](std::size_t at) {
        const auto a = proto::addressOfDigits(now.frame.substr(at, 12));
        return a ? proto::addressText(*a) : std::string();
    };
    d.edit(6918, "MACｱﾄﾞﾚｽ：", now.frame.substr(16, 12));
    d.edit(6902, "IPｱﾄﾞﾚｽ：", dotted(28));
    d.edit(6903, "ｻﾌﾞﾈｯﾄﾏｽｸ：", dotted(40));
    d.edit(6904, "ｹﾞｰﾄｳｪｲ：", dotted(52));
    d.button(1, "設定", [&] {
        std::string fields = "1" + (d.text(6918) + std::string(12, '0')).substr(0, 12);
        for (int id : {6902, 6903, 6904}) {
            const auto a = proto::addressOfText(d.text(id));
            if (!a) {
                showError(rec.index, {plugins::kErrorNoAddress, plugins::kNoError});
                d.focus(id);
                return;
            }
            fields += proto::addressDigits(*a);
        }
        const Reply r = send(p, proto::Code::ADS, fields + printerNo);
        if (const LinkResult f = failed(r); !f.ok()) {
            showError(rec.index, f);
        } else {
            p.settings.address = proto::addressOfDigits(r.frame.substr(28, 12)).value_or(p.settings.address);
            saveSettings(p);
            warningBox("アドレスが変更されました。RZプリンタの電源を入れなおしてください。");
        }
        d.accept();
    });
    d.button(2, "取消", nullptr);
    d.run();
}

// "DIALOG_RZ_USBPORT": the printer's USB serial number.
void usbSerialDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    loadSettings(p);
    IdDialog d(rec.owner, "DIALOG_RZ_USBPORT", "USBｼﾘｱﾙNo.変更");
    d.show(6927, "現在のUSBｼﾘｱﾙNo.：", proto::digits(p.usbSerial, 2));
    d.edit(6928, "新しいUSBｼﾘｱﾙNo.：");
    d.button(1, "設定", [&] {
        long serial = 0;
        if (!inRange(d, 6928, text(60683), 1, 99, &serial)) return;
        if (!questionBox(text(60420))) return;
        const Reply r = sendChecked(p, proto::Code::USS, "1" + proto::digits(serial, 2) + "0", 16, 60419);
        if (r.ok()) {
            p.usbSerial = static_cast<int>(serial);
            saveSettings(p);
            warningBox(text(60684));
        } else {
            showError(rec.index, r.result);
        }
        d.accept();
    });
    d.button(2, "ｷｬﾝｾﾙ", nullptr);
    d.run();
}

void firmwareUpgrade(const DialogRecord& rec)
{
    char file[260] = "";
    if (GetFileNameFnSW(file, 38013, 0) < 0 || !*file) return;
    if (!questionBox(text(60024))) return;
    Port& p = port(rec.index);
    loadSettings(p);
    const LinkResult r = installFirmware(p, file);
    if (r.ok())
        informationBox(text(60016));
    else
        showError(rec.index, r);
}

// The printer status display "DIALOG_DISPLAY": odometers and status.
void statusDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    loadSettings(p);
    IdDialog d(rec.owner, "DIALOG_DISPLAY", "RZ-74S状態表示");
    OdometerShown shown;
    LinkResult error;
    const bool stored = checkOdometer(p, shown, error);
    if (!error.ok()) showError(rec.index, error);
    d.show(6601, "警告距離：", std::to_string(shown.printer.warningKm));
    d.show(6606, "ラベル走行距離：", kmText(shown.printer.labelMm));
    d.show(6607, "本体走行距離：", kmText(stored ? shown.printer.bodyMm : shown.storedMm));
    if (RzGetStatus(p).ok()) {
        d.show(6703, "ｷﾞｬｯﾌﾟ：", std::to_string(p.status.gap));
        d.show(6704, "ﾏｰｸ：", std::to_string(p.status.mark));
        d.show(6605, "ﾍｯﾄﾞ：", text(p.status.headOpen ? 60003 : 60004));
    }
    p.transport->closeAll();
    d.button(2, "閉じる", nullptr);
    d.run();
}

// The numbered parameters the maintenance dialog edits, in the order its
// range check goes.
constexpr ParamField kMaintenanceFields[] = {
    {6776, 13}, {6702, 14}, {6701, 15}, {6223, 1},  {6705, 10},      {6022, 18}, {6029, 39}, {6030, 40}, {6031, 41},
    {6032, 42}, {6033, 43}, {6719, 44}, {6799, 45}, {6708, 3, true}, {6709, 4},  {6710, 5},  {6711, 6},  {6712, 7},
};

// Stored block fields outside the numbered parameters (12 dot/mm offsets).
struct BlockField {
    int id;
    int offset12;
    int width;
    const char* label;
    long low, high;
    bool box;
};
constexpr BlockField kBlockFields[] = {
    {6001, 26, 1, "15)印字開始時の検出ｴﾗｰ表示", 0, 1, true},
    {20708, 21, 1, "10)ﾘﾎﾞﾝをｾｰﾌﾞする", 0, 1, true},
    {6778, 37, 3, "19)ﾘﾎﾞﾝ幅", 0, 130, false},
    {6779, 40, 2, "20)ﾘﾎﾞﾝｾｰﾌﾞ比率", 0, 10, false},
};

// Parameters chosen by a row of radio buttons, the first for '0'.
struct RadioField {
    int param;
    int first;
    std::initializer_list<const char*> labels;
};
const RadioField kRadioFields[] = {
    {16, 6017, {"なし", "ﾗﾍﾞﾙ全体", "ﾊﾞｰｺｰﾄﾞの部分のみ"}},
    {17, 6020, {"発行開始のみ", "指定発行枚数ごと"}},
};
constexpr int kCheckMethod = 16;

// The position adjustments' combos: entries from -limit to limit.
constexpr int kPositionX = 6801, kPositionY = 6803;

int lastRadio(const RadioField& r)
{
    return r.first + int(r.labels.size()) - 1;
}

// Without a head-break check there is no timing and no count to choose.
void enableCheckTiming(IdDialog& d)
{
    const bool checking = !d.checked(kRadioFields[0].first);
    for (int id = kRadioFields[1].first; id <= lastRadio(kRadioFields[1]); ++id) d.enable(id, checking);
    d.enable(6022, checking);
}

void fillMaintenance(IdDialog& d, const Port& p)
{
    const HeadModel& m = thisBuild().head;
    showParams(d, p.settings, kMaintenanceFields);
    for (const BlockField& f : kBlockFields) {
        const std::string v = p.settings.block.substr(std::size_t(m.at(f.offset12)), std::size_t(f.width));
        if (f.box)
            d.setChecked(f.id, v == "1");
        else
            d.setText(f.id, std::to_string(proto::field(v, 0, v.size())));
    }
    for (const RadioField& r : kRadioFields)
        platform::ui::checkRadio(
            &d, r.first, lastRadio(r),
            r.first + std::clamp(int(p.settings.paramValue(m, r.param)), 0, lastRadio(r) - r.first));
    enableCheckTiming(d);
    platform::ui::setComboSelection(&d, kPositionX, p.settings.x + m.positionLimit);
    platform::ui::setComboSelection(&d, kPositionY, p.settings.y + m.positionLimit);
    d.setText(6777, std::to_string(p.settings.paramValue(m, 81) * 10 / m.scale));
    d.setText(6707, std::to_string(p.settings.cutter.own));
    d.setText(6713, std::to_string(p.settings.cutter.external));
    d.setChecked(6925, p.settings.cutter.selected == '1');
    d.setChecked(6926, p.settings.cutter.selected == '0');
}

// Every field in range (the first one out of range refused), then taken.
bool takeMaintenance(IdDialog& d, Port& p)
{
    const HeadModel& m = thisBuild().head;
    proto::PortSettings s = p.settings;
    for (const BlockField& f : kBlockFields) {
        long v = d.checked(f.id) ? 1 : 0;
        if (!f.box && !inRange(d, f.id, f.label, f.low, f.high, &v)) return false;
        s.block.replace(std::size_t(m.at(f.offset12)), std::size_t(f.width), proto::digits(v, f.width));
    }
    if (!takeParams(d, s, kMaintenanceFields)) return false;
    long own = 0, external = 0;
    if (!inRange(d, 6707, "本体ｶｯﾀｰから印字位置までの距離：", 0, m.ownCutterMax, &own)) return false;
    if (!inRange(d, 6713, "下置き外部巻取りｶｯﾀｰから印字位置までの距離：", 0, m.externalCutterMax, &external))
        return false;
    for (const RadioField& r : kRadioFields)
        for (int id = r.first; id <= lastRadio(r); ++id)
            if (d.checked(id)) s.setParam(m, r.param, id - r.first);
    s.x = std::max(0, d.selection(kPositionX)) - m.positionLimit;
    s.y = std::max(0, d.selection(kPositionY)) - m.positionLimit;
    s.cutter = {.selected = d.checked(6926) ? '0' : '1', .own = int(own), .external = int(external)};
    p.settings = s;
    saveSettings(p);
    return true;
}

void maintenanceDialog(const DialogRecord& rec)
{
    Port& p = port(rec.index);
    loadSettings(p);
    IdDialog d(rec.owner, "DIALOG_MAINTENANCE", "RZ-74Sメンテナンス用パラメータの設定");
    const HeadModel& m = thisBuild().head;
    for (const BlockField& f : kBlockFields) {
        if (f.box)
            d.check(f.id, f.label);
        else
            d.edit(f.id, f.label);
    }
    addParams(d, kMaintenanceFields);
    for (const RadioField& r : kRadioFields) {
        int id = r.first;
        for (const char* label : r.labels) {
            d.radio(id, label);
            QObject::connect(qobject_cast<QAbstractButton*>(platform::ui::dialogItem(&d, id)),
                             &QAbstractButton::clicked, &d, [&d, &r, id] {
                                 platform::ui::checkRadio(&d, r.first, lastRadio(r), id);
                                 if (r.param == kCheckMethod) enableCheckTiming(d);
                             });
            ++id;
        }
    }
    std::vector<std::string> positions;
    for (int v = -m.positionLimit; v <= m.positionLimit; ++v) positions.push_back(std::to_string(v));
    d.choice(kPositionX, "16)位置X", positions, m.positionLimit);
    d.choice(kPositionY, "17)位置Y", positions, m.positionLimit);
    d.show(6777, "100)ﾍｯﾄﾞ幅：", "");
    d.edit(6707, "本体ｶｯﾀｰから印字位置までの距離：");
    d.edit(6713, "下置き外部巻取りｶｯﾀｰから印字位置までの距離：");
    d.radio(6925, "本体ｶｯﾀｰ");
    d.radio(6926, "外部巻取りｶｯﾀｰ");
    fillMaintenance(d, p);
    d.edit(6063, text(60679), "1");
    d.button(1, "設定", [&] {
        if (takeMaintenance(d, p)) d.accept();
    });
    // Feed and print save first, then run with the dialog owning the
    // port's message boxes.
    const std::initializer_list<int> buttons = {1, 2, 6011, 6012, 6774, 6794, 6720, 6900, 6919, 6920, 6921, 6930};
    const auto running = [&](const std::function<void()>& work) {
        enableAll(d, buttons, false);
        void* const owner = plugins::portState(rec.index).ownerWindow;
        plugins::portState(rec.index).ownerWindow = &d;
        work();
        plugins::portState(rec.index).ownerWindow = owner;
        enableAll(d, buttons, true);
    };
    d.button(6011, "フィード", [&] {
        if (takeMaintenance(d, p)) running([&] { feedFrom(rec, true); });
    });
    d.button(6012, "発行", [&] {
        long count = 0;
        if (!takeMaintenance(d, p) || !inRange(d, 6063, text(60679), 1, 9999, &count)) return;
        running([&] { printFrom(d, rec, count); });
    });
    d.button(6794, "全初期値に戻る", [&] {
        if (ConfirmMessageFnSW(&d, 50036, nullptr, 0) != 6) return;
        const std::uint32_t address = p.settings.address;
        p.settings = proto::RzDefaultPortSettings(m);
        p.settings.address = address;
        fillMaintenance(d, p);
        Distances out;
        const LinkResult r =
            readDistances(p, {.mode = '1', .warningKm = m.warningReset, .setBody = false, .bodyMm = 0}, out);
        if (!r.ok()) showError(rec.index, r);
    });
    d.button(6774, "高度な設定", [&] {
        if (!askCode(&d, AccessCode::Advanced)) return;
        DialogRecord inner = rec;
        inner.owner = &d;
        advancedDialog(inner);
    });
    d.button(6930, "ｱｸｾｽｺｰﾄﾞ変更", [&] { accessCodeDialog(&d); });
    d.button(6720, "ﾌﾟﾘﾝﾀ状態表示", [&] { statusDialog(rec); });
    d.button(6900, "各種ﾃｽﾄ", [&] {
        plugins::portState(rec.index).ownerWindow = &d;
        if (YvPrInitPrinter(static_cast<std::uint32_t>(rec.index + 1), rec.job) != 0) return;
        testsDialog(rec);
    });
    if (thisBuild().usb()) {
        d.button(6921, "RZｼﾘｱﾙNo.変更", [&] { usbSerialDialog(rec); });
    } else {
        d.button(6920, "RZﾊﾞｰｼﾞｮﾝｱｯﾌﾟ", [&] { firmwareUpgrade(rec); });
        d.button(6919, "RZｱﾄﾞﾚｽ変更", [&] { addressDialog(rec); });
    }
    d.button(2, "取消", nullptr);
    d.run();
}

}  // namespace

std::int32_t showPrinterSetup(void* owner, int index, YvPrJobInfo* job)
{
    std::uint16_t width = 0, length = 0;
    if (job && job->fmtHeader) {
        std::memcpy(&width, job->fmtHeader + 36, 2);
        std::memcpy(&length, job->fmtHeader + 38, 2);
    }
    if (width == 0 || length == 0) {
        showError(index, {60321, plugins::kNoError});
        return 0;
    }
    const Build& b = thisBuild();
    Port& p = port(index);
    loadSettings(p);
    DialogRecord rec{index, static_cast<QWidget*>(owner), job};
    IdDialog d(rec.owner, "DIALOG_RZ74SE", b.settingsCaption);
    if (b.usb())
        d.edit(6926, "USBｼﾘｱﾙNo.：", std::to_string(p.usbSerial));
    else
        d.edit(6101, "IPｱﾄﾞﾚｽ：", p.settings.address ? proto::addressText(p.settings.address) : "");
    d.show(6102, "ﾍｯﾄﾞ密度：", std::to_string(b.density / 10) + "dot/mm");
    d.show(6103, "最大印字幅：", std::to_string(b.largestWidth / 10) + "mm");
    d.show(6104, "最大印字長：", std::to_string(b.largestLength / 10) + "mm");
    d.show(6105, "印字速度：", std::to_string(b.lowestSpeed) + "～" + std::to_string(b.highestSpeed) + "mm/s");
    // The address (or serial number) typed is taken and saved first.
    const auto take = [&]() {
        loadSettings(p);
        if (b.usb()) {
            const long serial = d.number(6926).value_or(0);
            if (serial < 1 || serial > 99) {
                showError(index, {60418, plugins::kNoError});
                return false;
            }
            p.usbSerial = static_cast<int>(serial);
        } else {
            const auto address = proto::addressOfText(d.text(6101));
            if (!address || *address == 0) {
                showError(index, {plugins::kErrorNoAddress, plugins::kNoError});
                return false;
            }
            p.settings.address = *address;
        }
        saveSettings(p);
        return true;
    };
    d.button(1, "設定", [&] {
        if (take()) d.accept();
    });
    d.button(6003, "ｾﾝｻｰ・ｶｯﾄ調整", [&] {
        if (!take()) return;
        rec.owner = &d;
        sensorDialog(rec);
    });
    d.button(6306, "ﾒﾝﾃﾅﾝｽ・ﾙｰﾁﾝ", [&] {
        if (take() && askCode(&d, AccessCode::Maintenance)) {
            rec.owner = &d;
            maintenanceDialog(rec);
            loadSettings(p);
        }
    });
    d.button(2, "取消", nullptr);
    d.button(9, "ﾍﾙﾌﾟ", [] { openHelp(); });
    d.run();
    return 1;
}

int waitJobEnd(Port* p, void* owner)
{
    if (!p) return waitJobEnd(static_cast<const WaitedJob*>(nullptr), owner);
    const WaitedJob job{.index = p->index,
                        .poll =
                            [p] {
                                std::int32_t count = 0;
                                LinkResult r;
                                const int mode = p->jobKind == JobKind::Feed ? 1 : 0;
                                const int result = printFinished(*p, static_cast<std::uint32_t>(mode), count, r);
                                plugins::portState(p->index).error = r.error;
                                plugins::portState(p->index).detail = r.detail;
                                return result;
                            },
                        .stop = [p] { return stopPrint(*p); },
                        .closeCommand = [p] { p->transport->close(Which::Command); }};
    return waitJobEnd(&job, owner);
}

}  // namespace rz74
