#include "split_dialogs.h"

#include "designer/settings.h"
#include "designer/split_cell.h"
#include "platform/ui/dialog_items.h"

#include <QDialog>
#include <QLineEdit>

#include <algorithm>
#include <string>
#include <vector>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr int kPortHelp = 832, kDelimiterHelp = 814;

// The choices' captions by field, as many as the field offers at most.
constexpr const char* kPortCaptions[kPortFields][4] = {
    {"COM1", "COM2", "COM3", "COM4"},
    {"4800", "9600", "19200", "38400"},
    {"8", "7", nullptr, nullptr},
    {"1", "1.5", "2", nullptr},
    {"なし", "奇数", "偶数", nullptr},
};
constexpr const char* kPortGroups[kPortFields] = {"ポート", "速度", "データ", "ストップ", "パリティ"};

std::vector<ControlRow> portRows(PortLayout layout)
{
    std::vector<ControlRow> rows;
    const auto fields = portFields(layout);
    for (std::size_t f = 0; f < kPortFields; ++f) {
        const int x = 6 + 52 * static_cast<int>(f), group = 1 + static_cast<int>(f);
        rows.push_back({0, Control::Group, kPortGroups[f], {x, 4, 50, 64}});
        for (int c = 0; c < fields[f].choices; ++c)
            rows.push_back({kIdPortFirst + kPortFieldStride * static_cast<int>(f) + c, Control::Radio,
                            kPortCaptions[f][c], {x + 4, 14 + 12 * c, 44, 12}, group});
    }
    return rows;
}

constexpr ControlRow kDelimiterRows[] = {
    {0, Control::Group, "区切り", {6, 4, 110, 110}},
    {kIdSplitSeparatorFirst, Control::Radio, "タブ", {12, 14, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 1, Control::Radio, "カンマ", {12, 26, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 2, Control::Radio, "セミコロン", {12, 38, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 3, Control::Radio, "空白", {12, 50, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 4, Control::Radio, "改行", {12, 62, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 5, Control::Radio, "文字", {12, 74, 50, 12}, 1},
    {kIdSplitSeparatorChar, Control::Edit, "", {66, 74, 20, 12}},
    {kIdSplitSeparatorFirst + 6, Control::Radio, "16進", {12, 88, 50, 12}, 1},
    {kIdSplitSeparatorHex, Control::Edit, "", {66, 88, 20, 12}},
    {0, Control::Group, "引用符", {122, 4, 110, 86}},
    {kIdSplitQuoteFirst, Control::Radio, "\"", {128, 14, 90, 12}, 2},
    {kIdSplitQuoteFirst + 1, Control::Radio, "'", {128, 26, 90, 12}, 2},
    {kIdSplitQuoteFirst + 2, Control::Radio, "空白", {128, 38, 90, 12}, 2},
    {kIdSplitQuoteFirst + 3, Control::Radio, "なし", {128, 50, 90, 12}, 2},
    {kIdSplitQuoteFirst + 4, Control::Radio, "文字", {128, 62, 50, 12}, 2},
    {kIdSplitQuoteChar, Control::Edit, "", {182, 62, 20, 12}},
};
constexpr DialogTemplate kDelimiterTemplate{"DIALOG_SPLIT_DELIMITER", "区切り文字", {238, 140}, kDelimiterRows};

void limitLength(QWidget* dialog, int id, int most)
{
    if (auto* e = qobject_cast<QLineEdit*>(ui::dialogItem(dialog, id))) e->setMaxLength(most);
}

}  // namespace

bool runComConfigDialog(QWidget* owner, DialogRunner& runner, std::uint16_t& word, PortLayout layout)
{
    const std::vector<ControlRow> rows = portRows(layout);
    const DialogTemplate t{"DIALOG_COM_CONFIG", "シリアルポート", {270, 96}, rows};
    const auto fields = portFields(layout);
    QDialog dialog(owner);
    buildDialog(dialog, t, [&](int id) {
        if (id == kIdHelp) return runner.showHelp(readSystemSettings().helpFile, kPortHelp);
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        std::array<int, kPortFields> choices{};
        for (std::size_t f = 0; f < kPortFields; ++f) {
            const int first = kIdPortFirst + kPortFieldStride * static_cast<int>(f);
            choices[f] = checkedIndex(&dialog, first, first + fields[f].choices - 1);
        }
        word = portWord(choices, layout);
        dialog.accept();
    });
    const std::array<int, kPortFields> shown = portChoices(word, layout);
    for (std::size_t f = 0; f < kPortFields; ++f) {
        const int first = kIdPortFirst + kPortFieldStride * static_cast<int>(f);
        ui::checkRadio(&dialog, first, first + fields[f].choices - 1, first + shown[f]);
    }
    return runner.exec(dialog) == QDialog::Accepted;
}

bool runSplitDelimiterDialog(QWidget* owner, DialogRunner& runner, std::uint16_t& separator, std::uint16_t& quote)
{
    QDialog dialog(owner);
    buildDialog(dialog, kDelimiterTemplate, [&](int id) {
        if (id == kIdHelp) return runner.showHelp(readSystemSettings().helpFile, kDelimiterHelp);
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        const int s = checkedIndex(&dialog, kIdSplitSeparatorFirst, kIdSplitSeparatorFirst + 6);
        const int q = checkedIndex(&dialog, kIdSplitQuoteFirst, kIdSplitQuoteFirst + 4);
        const std::string typed = ui::itemText(&dialog, s == 6 ? kIdSplitSeparatorHex : kIdSplitSeparatorChar).value_or("");
        separator = separatorWord(s, typed);
        quote = quoteWord(q, ui::itemText(&dialog, kIdSplitQuoteChar).value_or(""));
        dialog.accept();
    });
    limitLength(&dialog, kIdSplitSeparatorChar, 1);
    limitLength(&dialog, kIdSplitSeparatorHex, 2);
    limitLength(&dialog, kIdSplitQuoteChar, 1);
    const int s = std::min(separator >> 8, 6), q = std::min(quote >> 8, 4);
    ui::checkRadio(&dialog, kIdSplitSeparatorFirst, kIdSplitSeparatorFirst + 6, kIdSplitSeparatorFirst + s);
    ui::checkRadio(&dialog, kIdSplitQuoteFirst, kIdSplitQuoteFirst + 4, kIdSplitQuoteFirst + q);
    const char sc = static_cast<char>(separator & 0xFF), qc = static_cast<char>(quote & 0xFF);
    if (s == 5) ui::setItemText(&dialog, kIdSplitSeparatorChar, std::string(1, sc ? sc : ' '));
    if (s == 6) ui::setItemText(&dialog, kIdSplitSeparatorHex, QString::number(separator & 0xFF, 16).toUpper().toStdString());
    if (q == 4) ui::setItemText(&dialog, kIdSplitQuoteChar, std::string(1, qc ? qc : ' '));
    return runner.exec(dialog) == QDialog::Accepted;
}

}  // namespace designer::app
