#include "printer_settings_dialog.h"

#include "dialog_table.h"

#include "common/yvlib.h"
#include "designer/printer_settings.h"
#include "labelformat/format_document.h"
#include "platform/ui/dialog_items.h"
#include "printengine/builtin.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace designer::condition {

namespace {

namespace ui = platform::ui;
using app::Control;
using app::ControlRow;

constexpr std::uint16_t kMsgNoLabelSize = 40133;

constexpr ControlRow kScsiRows[] = {
    {0, Control::Label, "I/Oポート", {6, 8, 50, 10}},
    {kIdSettingsPort, Control::Edit, "", {60, 6, 40, 12}},
    {0, Control::Group, "接続", {6, 24, 150, 40}},
    {kIdSettingsCardRoad, Control::Radio, "SCSIボード", {12, 34, 70, 12}, 1},
    {kIdSettingsAspiRoad, Control::Radio, "ASPI", {12, 48, 70, 12}, 1},
    {0, Control::Label, "ターゲットID", {6, 72, 50, 10}},
    {kIdSettingsTarget, Control::DropList, "", {60, 70, 40, 12}},
    {kIdSettingsOption, Control::Check, "拡張", {110, 70, 60, 12}},
    {kIdSettingsMaintenance, Control::Button, "メンテナンス...", {110, 6, 64, 14}},
};
constexpr app::DialogTemplate kScsiTemplate{"DIALOG_SCSI", "プリンタの設定", {180, 110}, kScsiRows};

constexpr ControlRow kDumbRows[] = {
    {0, Control::Label, "I/Oポート", {6, 8, 50, 10}},
    {kIdSettingsPort, Control::Edit, "", {60, 6, 40, 12}},
    {0, Control::Label, "遅延カウント", {6, 24, 50, 10}},
    {kIdSettingsDelay, Control::Edit, "", {60, 22, 40, 12}},
    {kIdSettingsMaintenance, Control::Button, "メンテナンス...", {110, 6, 64, 14}},
    {kIdSettingsMeasure, Control::Button, "測定", {6, 40, 50, 14}},
    {kIdSettingsCalibrate, Control::Button, "自動調整", {60, 40, 50, 14}},
};
constexpr app::DialogTemplate kDumbTemplate{"DIALOG_DUMB", "プリンタの設定", {180, 82}, kDumbRows};

constexpr ControlRow kIsaRows[] = {
    {0, Control::Label, "I/Oポート", {6, 8, 50, 10}},
    {kIdSettingsPort, Control::Edit, "", {60, 6, 40, 12}},
    {kIdSettingsMaintenance, Control::Button, "メンテナンス...", {110, 6, 64, 14}},
    {0, Control::Label, "印字位置補正", {6, 24, 50, 10}},
    {kIdMaintOffset, Control::DropList, "", {60, 22, 40, 12}},
    {kIdSettingsSensor, Control::Button, "センサー...", {110, 22, 64, 14}},
    {0, Control::Label, "接続", {6, 40, 50, 10}},
    {kIdSettingsChain, Control::Edit, "", {60, 38, 160, 12}},
    {kIdSettingsLengthsCaption, Control::Label, "ケーブル長 (m)", {6, 56, 60, 10}},
    {20516, Control::Number, "", {6, 68, 24, 12}},
    {20517, Control::Number, "", {34, 68, 24, 12}},
    {20518, Control::Number, "", {62, 68, 24, 12}},
    {20519, Control::Number, "", {90, 68, 24, 12}},
    {20520, Control::Number, "", {118, 68, 24, 12}},
    {20521, Control::Number, "", {146, 68, 24, 12}},
    {20522, Control::Number, "", {174, 68, 24, 12}},
    {20523, Control::Number, "", {202, 68, 24, 12}},
};
constexpr app::DialogTemplate kIsaTemplate{"DIALOG_ISA", "プリンタの設定", {232, 104}, kIsaRows};

constexpr ControlRow kLanRows[] = {
    {0, Control::Label, "ポート番号", {6, 8, 60, 10}},
    {kIdLanPort, Control::Number, "", {70, 6, 50, 12}},
    {kIdSettingsMaintenance, Control::Button, "メンテナンス...", {130, 6, 64, 14}},
    {0, Control::Label, "IPアドレス", {6, 24, 60, 10}},
    {kIdLanAddress, Control::Edit, "", {70, 22, 90, 12}},
    {0, Control::Label, "状態の問合せ", {6, 40, 60, 10}},
    {kIdLanStatusSpeed, Control::Number, "", {70, 38, 50, 12}},
    {0, Control::Label, "応答の間隔", {6, 56, 60, 10}},
    {kIdLanWindow, Control::Number, "", {70, 54, 50, 12}},
    // The protocol group stands right of the two numbers, below the
    // address field, which reaches past x 130.
    {0, Control::Group, "プロトコル", {130, 38, 90, 36}},
    {kIdLanTcp, Control::Radio, "TCP", {136, 48, 70, 12}, 1},
    {kIdLanUdp, Control::Radio, "UDP", {136, 60, 70, 12}, 1},
    {0, Control::Label, "プリンタのバージョン", {6, 74, 80, 10}},
    {kIdLanVersion, Control::Edit, "", {6, 86, 214, 12}},
};
constexpr app::DialogTemplate kLanTemplate{"DIALOG_RZ72ZE", "プリンタの設定", {226, 122}, kLanRows};
constexpr std::size_t kMostVersionCharacters = 99;

constexpr ControlRow kQkdRows[] = {
    {kIdSettingsMaintenance, Control::Button, "メンテナンス...", {190, 6, 64, 14}},
};
constexpr app::DialogTemplate kQkdTemplate{"DIALOG_QKD3000", "プリンタの設定", {260, 320}, kQkdRows};
constexpr QRect kQkdPagePlace{6, 24, 248, 270};  // dialog units

// The printer data of the type, below every page's own controls.
constexpr int kPrinterDataHeight = 50;
std::vector<ControlRow> printerDataRows(int top)
{
    return {
        {0, Control::Label, "ヘッド密度 (ドット/mm)", {6, top + 2, 70, 10}},
        {kIdSettingsDensity, Control::Edit, "", {78, top, 36, 12}},
        {0, Control::Label, "最大印字幅 (mm)", {6, top + 18, 70, 10}},
        {kIdSettingsWidth, Control::Edit, "", {78, top + 16, 36, 12}},
        {0, Control::Label, "最大ラベル長 (mm)", {6, top + 34, 70, 10}},
        {kIdSettingsLength, Control::Edit, "", {78, top + 32, 36, 12}},
        {0, Control::Label, "機種値1", {120, top + 2, 28, 10}},
        {kIdSettingsModel1, Control::Edit, "", {150, top, 26, 12}},
        {0, Control::Label, "機種値2", {120, top + 18, 28, 10}},
        {kIdSettingsModel2, Control::Edit, "", {150, top + 16, 26, 12}},
    };
}

// A page's template with the printer data under its controls.
struct PageTemplate {
    std::vector<ControlRow> rows;
    app::DialogTemplate shown;
    explicit PageTemplate(const app::DialogTemplate& page)
        : rows(app::joinedRows(page.rows, printerDataRows(page.size.height() - 22))),
          shown{page.name, page.caption, {page.size.width(), page.size.height() + kPrinterDataHeight}, rows}
    {
    }
};

void showPrinterData(QDialog& d, const YvPrPrintData& data)
{
    app::setItemMm(&d, kIdSettingsDensity, data.density);  // dots per 10 mm as dots per mm
    app::setItemMm(&d, kIdSettingsWidth, data.largestWidth);
    app::setItemMm(&d, kIdSettingsLength, data.largestLength);
    app::setItemInt(&d, kIdSettingsModel1, data.lowestSpeed);
    app::setItemInt(&d, kIdSettingsModel2, data.highestSpeed);
    for (const int id : {kIdSettingsDensity, kIdSettingsWidth, kIdSettingsLength, kIdSettingsModel1, kIdSettingsModel2})
        qobject_cast<QLineEdit*>(ui::dialogItem(&d, id))->setReadOnly(true);
}

// The parallel port's delay count: typed as a signed byte, or the 16 bits
// a calibration found; nothing for any other text.
constexpr long kLeastDelay = -128, kMostDelay = 65535, kByteDelays = 256;
constexpr const char* kBadDelay =
    "The delay count is no number of -128 to 65535: type it again, or calibrate the port.";
std::optional<std::uint16_t> delayOf(QDialog& d)
{
    const std::string text = ui::itemText(&d, kIdSettingsDelay).value_or("");
    char* end = nullptr;
    const long typed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || typed < kLeastDelay || typed > kMostDelay) return std::nullopt;
    return static_cast<std::uint16_t>(typed < 0 ? typed + kByteDelays : typed);
}

long shownDelay(std::uint16_t address)
{
    return address < kByteDelays ? static_cast<std::int8_t>(address) : address;
}

// The QKD page lives as long as its host dialog.
struct QkdPage {
    QWidget* page = nullptr;
    ~QkdPage()
    {
        if (page) printengine::endQkdCommPage(page);
    }
};

std::string addressText(std::uint32_t address)
{
    if (address == 0) return {};
    char text[20];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF,
                  address & 0xFF);
    return text;
}

// A dotted IPv4 address; nothing for any other text.
std::optional<std::uint32_t> addressOf(const std::string& text)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4) return std::nullopt;
    if (a > 255 || b > 255 || c > 255 || d > 255) return std::nullopt;
    return a << 24 | b << 16 | c << 8 | d;
}

// A whole number typed into a field; -1 for any other text.
long typedNumber(QDialog& d, int id)
{
    const std::string text = ui::itemText(&d, id).value_or("");
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return text.empty() || *end ? -1 : v;
}

void showLan(QDialog& d, const printengine::NetworkLinkSettings& link)
{
    app::setItemInt(&d, kIdLanPort, link.port);
    ui::setItemText(&d, kIdLanAddress, addressText(link.address));
    app::setItemInt(&d, kIdLanStatusSpeed, link.statusSpeed);
    app::setItemInt(&d, kIdLanWindow, link.ackWindow);
    ui::checkRadio(&d, kIdLanTcp, kIdLanUdp, link.udp ? kIdLanUdp : kIdLanTcp);
    // Only the UDP road acknowledges frames.
    ui::enableItem(&d, kIdLanWindow, link.udp);
    qobject_cast<QLineEdit*>(ui::dialogItem(&d, kIdLanVersion))->setReadOnly(true);
}

// OK's reading of the page: the settings, or the message of the first
// field out of range.
std::uint16_t readLan(QDialog& d, printengine::NetworkLinkSettings& link)
{
    const long port = typedNumber(d, kIdLanPort), first = typedNumber(d, kIdLanStatusSpeed);
    const bool udp = !ui::itemChecked(&d, kIdLanTcp).value_or(false);
    // The window field of the TCP road is kept as it stands.
    const long window = udp ? typedNumber(d, kIdLanWindow) : link.ackWindow;
    const std::optional<std::uint32_t> address = addressOf(ui::itemText(&d, kIdLanAddress).value_or(""));
    if (const std::uint16_t refusal = CheckRzLanFnST(port, address ? addressText(*address) : "", first, window)) {
        const int field = refusal == 40369           ? kIdLanStatusSpeed
                          : refusal == 40370         ? kIdLanWindow
                          : port < 1 || port > 65535 ? kIdLanPort
                                                     : kIdLanAddress;
        ui::dialogItem(&d, field)->setFocus();
        return refusal;
    }
    link = {.port = static_cast<std::uint16_t>(port),
            .address = *address,
            .statusSpeed = static_cast<std::uint16_t>(first),
            .ackWindow = static_cast<std::uint16_t>(window),
            .udp = udp};
    return 0;
}

constexpr std::uint16_t kTextNoCard = 30323;
constexpr int kChainPrinters = 8, kOffsetLeast = -16, kOffsetMost = 16;

bool cardWithOffset(std::uint16_t type)
{
    return type == 4 || type == 7 || type == 8 || type == 10 || type == 12 || type == 13;
}

bool pciCard(std::uint16_t type)
{
    return type == 8 || type == 10 || type == 11 || type == 13;
}

std::array<int, kChainPrinters> readLengths(const std::string& ini)
{
    char text[128] = {};
    GetPrivateProfileString("Printer Data", "Length", "", text, sizeof text,
                            ini.empty() ? MQLGetIniFileName() : ini.c_str());
    std::array<int, kChainPrinters> v{};
    std::sscanf(text, "%d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    return v;
}

// The card page's chain: the printers that answered, nothing when the card
// did not take its reset.
struct Chain {
    std::optional<std::vector<int>> answered;
};

void showChain(QDialog& d, const Chain& chain, const std::array<int, kChainPrinters>& lengths,
               labelformat::FormatMessages& messages)
{
    const std::size_t found = chain.answered ? chain.answered->size() : 0;
    if (!chain.answered) {
        const std::string text = messages.text(kTextNoCard);
        ui::setItemText(&d, kIdSettingsChain, text.empty() ? "プリンタカードが応答しません" : text);
        ui::enableItem(&d, kIdSettingsSensor, false);
    } else {
        ui::setItemText(&d, kIdSettingsChain, chainText(*chain.answered));
        for (std::size_t i = 0; i < found; ++i)
            app::setItemInt(&d, kIdSettingsFirstLength + static_cast<int>(i),
                            lengths[static_cast<std::size_t>((*chain.answered)[i] - 1)]);
    }
    for (std::size_t i = found; i < kChainPrinters; ++i)
        ui::showItem(&d, kIdSettingsFirstLength + static_cast<int>(i), false);
    // The lengths' caption goes with the last of their fields.
    ui::showItem(&d, kIdSettingsLengthsCaption, found > 0);
}

bool needsLabelSize(std::uint16_t type)
{
    return type >= 3 && type <= 16;
}

std::uint16_t portOf(QDialog& d)
{
    unsigned port = 0;
    const std::string text = ui::itemText(&d, kIdSettingsPort).value_or("");
    if (std::sscanf(text.c_str(), "%x", &port) != 1 || port > 0xFFFF) return 0;
    return static_cast<std::uint16_t>(port);
}

void showPort(QDialog& d, std::uint16_t port)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(port));
    ui::setItemText(&d, kIdSettingsPort, text);
}

}  // namespace

bool PrinterSettingsDialogFnBL(QWidget* owner, std::uint16_t type, const labelformat::FmtHeader& h,
                               SettingsSeams& seams)
{
    if (needsLabelSize(type) && (h.sheetWidth == 0 || h.sheetHeight == 0)) {
        seams.messages.error(kMsgNoLabelSize);
        return false;
    }
    const SettingsTemplate page = settingsTemplateOf(type);
    if (page.refusal) {
        seams.messages.error(page.refusal);
        return false;
    }
    if (!page.name) return true;
    const bool scsi = std::strcmp(page.name, kScsiTemplate.name) == 0;
    const bool dumb = std::strcmp(page.name, kDumbTemplate.name) == 0;
    const bool isa = std::strcmp(page.name, kIsaTemplate.name) == 0;
    const bool lan = std::strcmp(page.name, kLanTemplate.name) == 0;
    const bool qkd = std::strcmp(page.name, kQkdTemplate.name) == 0;
    if (!scsi && !dumb && !isa && !lan && !qkd) {
        seams.messages.error(0, std::string("The settings page ") + page.name +
                                    " is unknown to this program: choose another printer type.");
        return false;
    }
    PortRecord record = readPortRecord(type, seams.ini);
    QDialog dialog(owner);
    const auto portNeeded = [&] { return ui::itemEnabled(&dialog, kIdSettingsPort).value_or(false); };
    const std::uint16_t number = printengine::builtInState().condition.printerNo;
    MaintenanceSeams ownMaintenance{.messages = seams.messages};
    MaintenanceSeams& maintenance = seams.maintenance ? *seams.maintenance : ownMaintenance;
    Chain chain;
    const app::DialogTemplate& shown = scsi   ? kScsiTemplate
                                       : dumb ? kDumbTemplate
                                       : isa  ? kIsaTemplate
                                       : lan  ? kLanTemplate
                                              : kQkdTemplate;
    // The page's settings are those of a printer the engine may hold open.
    if (qkd) seams.closeQkdLink();
    YvPrPrintData data{};
    data.type = type;
    data.printerNo = static_cast<std::uint8_t>(number);
    printengine::LoadPrinterDataFnV(&data);
    const PageTemplate shownPage(shown);
    QkdPage qkdPage;
    printengine::NetworkLinkSettings link =
        lan ? printengine::loadNetworkLinkSettings(number) : printengine::NetworkLinkSettings{};
    app::buildDialog(dialog, shownPage.shown, [&](int id) {
        if (id == kIdSettingsSensor) return SensorDialogFnV(&dialog, type, number, maintenance);
        if (id == kIdSettingsMeasure || id == kIdSettingsCalibrate) {
            if (id == kIdSettingsMeasure) {
                const std::optional<std::uint16_t> delay = delayOf(dialog);
                if (!delay) {
                    seams.messages.error(0, kBadDelay);
                    return;
                }
                const std::uint16_t rate =
                    seams.measurePort(static_cast<std::uint8_t>(type), static_cast<std::int16_t>(shownDelay(*delay)));
                // A refused measurement (said so) keeps the value stored.
                if (rate == 0) return;
                data.highestSpeed = rate;
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                seams.calibratePort(data);
                QApplication::restoreOverrideCursor();
                app::setItemInt(&dialog, kIdSettingsDelay, data.address | data.printerNo << 8);
            }
            app::setItemInt(&dialog, kIdSettingsModel2, data.highestSpeed);
            writeModelValues(type, data.lowestSpeed, data.highestSpeed, data.largestLength, seams.ini);
            return;
        }
        if (id == kIdLanTcp || id == kIdLanUdp) {
            ui::enableItem(&dialog, kIdLanWindow, id == kIdLanUdp);
            return;
        }
        if (id == kIdSettingsCardRoad || id == kIdSettingsAspiRoad) {
            ui::enableItem(&dialog, kIdSettingsPort, id == kIdSettingsCardRoad);
            return;
        }
        if (id == app::kIdCancel) return dialog.reject();
        if (id == kIdSettingsMaintenance && qkd) {
            // The configuration talks to the printer the page shows, over a
            // link of its own; the page's settings are not stored for it.
            const std::shared_ptr<printengine::QkdContext> link = printengine::qkdContextOfCommPage(qkdPage.page);
            if (link) MaintenanceDialogFnV(&dialog, type, number, maintenance, link.get());
            return;
        }
        if (id == kIdSettingsMaintenance) {
            // The maintenance reads the type and the port from the settings file.
            WritePrivateProfileString("Print Condition", "PrinterType", std::to_string(type).c_str(),
                                      seams.ini.empty() ? MQLGetIniFileName() : seams.ini.c_str());
            PortRecord present = record;
            present.port = portOf(dialog);
            writePortRecord(type, present, seams.ini);
            MaintenanceDialogFnV(&dialog, type, number, maintenance);
            return;
        }
        if (id != app::kIdOk) return;
        const std::uint16_t port = portOf(dialog);
        // A port the dialog keeps closed (the ASPI road) is not asked for.
        if (portNeeded()) {
            if (const std::uint16_t refusal = CheckPortFnST(type, port)) {
                seams.messages.error(refusal);
                ui::dialogItem(&dialog, kIdSettingsPort)->setFocus();
                return;
            }
        }
        PortRecord typed = record;
        if (ui::dialogItem(&dialog, kIdSettingsPort)) typed.port = port;
        // The page said why it refused; nothing was written.
        if (qkd && !printengine::storeQkdCommPage(qkdPage.page)) return;
        if (lan) {
            if (const std::uint16_t refusal = readLan(dialog, link)) {
                seams.messages.error(refusal);
                return;
            }
            printengine::saveNetworkLinkSettings(link, number);
        }
        if (scsi) {
            typed.address = static_cast<std::uint16_t>(ui::comboSelection(&dialog, kIdSettingsTarget).value_or(0));
            typed.flags = static_cast<std::uint16_t>(
                (ui::itemChecked(&dialog, kIdSettingsCardRoad).value_or(false) ? 0 : kThroughAspi) |
                (ui::itemChecked(&dialog, kIdSettingsOption).value_or(false) ? kSettingsCheck : 0));
        } else if (dumb) {
            const std::optional<std::uint16_t> delay = delayOf(dialog);
            if (!delay) {
                seams.messages.error(0, kBadDelay);
                ui::dialogItem(&dialog, kIdSettingsDelay)->setFocus();
                return;
            }
            typed.address = *delay;
            typed.flags = kThroughAspi;
        } else if (isa) {
            typed.flags = kThroughAspi;
            if (chain.answered) {
                std::array<int, kChainPrinters> lengths{};
                for (std::size_t i = 0; i < chain.answered->size(); ++i)
                    lengths[static_cast<std::size_t>((*chain.answered)[i] - 1)] =
                        app::itemInt(&dialog, kIdSettingsFirstLength + static_cast<int>(i));
                const ChainCheck check = CheckChainLengthsFnST(lengths);
                if (check.message) seams.messages.error(check.message);
                if (check.message && !check.warning) return;
                char text[96];
                std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d", lengths[0], lengths[1], lengths[2],
                              lengths[3], lengths[4], lengths[5], lengths[6], lengths[7]);
                WritePrivateProfileString("Printer Data", "Length", text,
                                          seams.ini.empty() ? MQLGetIniFileName() : seams.ini.c_str());
            }
            if (cardWithOffset(type)) {
                MaintenanceParams p = maintenanceParamsOf(type, number);
                const int index = ui::comboSelection(&dialog, kIdMaintOffset).value_or(-1);
                if (index >= 0) p[kPositionOffsetPosition - 1] = static_cast<std::uint32_t>(index + kOffsetLeast);
                applyMaintenanceParams(p);
                SaveMaintenanceParamFnV(p, type, number, seams.ini);
            }
        }
        record = typed;
        dialog.accept();
    });
    showPort(dialog, record.port);
    showPrinterData(dialog, data);
    if (scsi) {
        auto* targets = qobject_cast<QComboBox*>(ui::dialogItem(&dialog, kIdSettingsTarget));
        for (int id = 0; id <= 7; ++id) targets->addItem(QString::number(id));
        targets->setCurrentIndex(record.address > 7 ? 5 : record.address);
        ui::checkItem(&dialog, kIdSettingsOption, record.flags & kSettingsCheck);
        ui::enableItem(&dialog, kIdSettingsOption, type != 0);
        // The card road is not possible here: the record goes over to ASPI.
        if (const std::uint16_t switched = keepScsiOnAspi(record)) seams.messages.error(switched);
        ui::checkRadio(&dialog, kIdSettingsCardRoad, kIdSettingsAspiRoad, kIdSettingsAspiRoad);
        ui::enableItem(&dialog, kIdSettingsCardRoad, false);
        ui::enableItem(&dialog, kIdSettingsPort, false);
    } else if (dumb) {
        app::setItemInt(&dialog, kIdSettingsDelay, static_cast<int>(shownDelay(record.address)));
    } else if (qkd) {
        qkdPage.page =
            printengine::startQkdCommPage(&dialog, static_cast<std::uint16_t>(number > 0 ? number - 1 : 0), type);
        qkdPage.page->setGeometry(platform::ui::pixelsFromDialogUnits(kQkdPagePlace));
    } else if (lan) {
        showLan(dialog, link);
        const std::string version = seams.networkVersion(number).value_or("");
        ui::setItemText(&dialog, kIdLanVersion, version.substr(0, kMostVersionCharacters));
    } else {
        auto* offsets = qobject_cast<QComboBox*>(ui::dialogItem(&dialog, kIdMaintOffset));
        if (cardWithOffset(type)) {
            printengine::LoadMaintenanceParamFnV(type, number);
            for (int v = kOffsetLeast; v <= kOffsetMost; ++v) offsets->addItem(QString::number(v));
            const int offset = printengine::builtInState().portParams.at(static_cast<int>(kPositionOffsetPosition));
            offsets->setCurrentIndex(offset < kOffsetLeast || offset > kOffsetMost ? -1 : offset - kOffsetLeast);
        } else {
            ui::enableItem(&dialog, kIdMaintOffset, false);
        }
        if (pciCard(type)) ui::enableItem(&dialog, kIdSettingsPort, false);
        const std::array<int, kChainPrinters> lengths = readLengths(seams.ini);
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (seams.openPrinter(type, number)) chain.answered = seams.scanChain();
            QApplication::restoreOverrideCursor();
        }
        showChain(dialog, chain, lengths, seams.messages);
    }
    const bool accepted = seams.exec(dialog) == QDialog::Accepted;
    // Cancel writes the record as it stands.
    writePortRecord(type, record, seams.ini);
    return accepted;
}

}  // namespace designer::condition
