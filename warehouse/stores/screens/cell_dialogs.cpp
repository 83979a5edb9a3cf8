#include "warehouse/stores/screens/cell_dialogs.h"

#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stores/screens/frm_cellgrid.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QValidator>
#include <cmath>

namespace stores::screens {
namespace {

namespace ui = platform::ui;
using kit::ControlKind;
using platform::vb::Trim;

struct Command {
    const char* name;
    const char* tip;
    const char* keyLabel;
    int key;
};
const Command kCommands[] = {
    {"SCmd_Before", "前へ", "(F1)", 1},
    {"SCmd_Next", "次へ", "(F2)", 2},
    {"SCmd_Confirm", "確認", "(F5)", 5},
    {"SCmd_Cancel", "キャンセル", "(ESC)", 0},
};

// A box that takes no more CP932 bytes than its field holds.
class ByteLimit : public QValidator {
public:
    ByteLimit(std::size_t bytes, QObject* parent) : QValidator(parent), bytes_(bytes) {}
    State validate(QString& input, int&) const override
    {
        return platform::text::byteWidth(input.toStdString()) <= bytes_ ? Acceptable : Invalid;
    }

private:
    std::size_t bytes_;
};

std::string textOf(const QLineEdit& box)
{
    return box.text().toStdString();
}

}  // namespace

CellDialog::CellDialog(Frm_CellGrid& list, const char* form, const char* caption, int widthTwips, int heightTwips)
    : ListEditDialog(&list), list_(list), width_(widthTwips), height_(heightTwips)
{
    setObjectName(form);
    setWindowTitle(kit::qs(caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(kit::qs(kit::face::kGothic));
    font.setPointSizeF(9);
    setFont(font);
    setFixedSize(ui::pixelsFromTwips(widthTwips), ui::pixelsFromTwips(heightTwips));
    kit::SwitchTimer(false);
}

CellDialog::~CellDialog()
{
    if (!closing()) kit::SwitchTimer(true);
}

void CellDialog::build(std::vector<kit::ControlSpec> rows, const std::vector<const char*>& commands)
{
    const int panelTop = height_ - 900 - 420;
    rows.push_back({.kind = ControlKind::Panel, .name = "Panel_Commands", .rect = {60, panelTop, width_ - 180, 900}});
    const int buttonWidth = (width_ - 480) / static_cast<int>(commands.size());
    int left = 120;
    for (const char* name : commands)
        for (const Command& c : kCommands)
            if (std::string_view(c.name) == name) {
                rows.push_back({.kind = ControlKind::Button,
                                .name = c.name,
                                .caption = keep(std::string(c.tip) + "\n" + c.keyLabel),
                                .rect = {left, 60, buttonWidth - 60, 780},
                                .parent = "Panel_Commands"});
                left += buttonWidth;
            }
    rows_ = std::move(rows);
    controls_ = kit::BuildControls(*this, rows_);
    for (const Command& c : kCommands)
        if (auto* b = kit::Control<QPushButton>(*this, c.name)) b->setToolTip(kit::qs(c.tip));
    kit::ConnectClick(controls_, "SCmd_Cancel", *this, [this] { SCmd_Cancel_Click(); });
    new ui::FocusHighlight(this);
    new ui::KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        const int number = ui::functionKeyNumber(key);
        for (const Command& c : kCommands) {
            if (c.key == 0 || c.key != number) continue;
            auto* button = kit::Control<QPushButton>(*this, c.name);
            if (button && button->isEnabled()) button->click();
            return true;
        }
        return false;
    });
    kit::FormLayout(*this);
}

void CellDialog::SCmd_Cancel_Click()
{
    ui::FlexGrid& g = list_.vsFG();
    endAsCancel(g, removesRowOnClose_ ? g.row() : 0);
}

Frm_BI_Cell::Frm_BI_Cell(Frm_CellGrid& list) : CellDialog(list, "Frm_BI_Cell", "棚番追加", 5100, 2900)
{
    build({{.kind = ControlKind::Label,
            .name = "lbl_Bgn",
            .caption = "開始棚番号：",
            .rect = {240, 270, 1500, 300},
            .align = Qt::AlignRight | Qt::AlignVCenter},
           {.kind = ControlKind::TextBox, .name = "edt_BgnCellNo", .rect = {1800, 240, 1200, 330}, .limit = 6},
           {.kind = ControlKind::Label,
            .name = "lbl_End",
            .caption = "終了棚番号：",
            .rect = {240, 720, 1500, 300},
            .align = Qt::AlignRight | Qt::AlignVCenter},
           {.kind = ControlKind::TextBox, .name = "edt_EndCellNo", .rect = {1800, 690, 1200, 330}, .limit = 6},
           {.kind = ControlKind::Label, .name = "Lbl_CheckMixNo", .rect = {3100, 270, 1800, 300}}},
          {"SCmd_Confirm", "SCmd_Cancel"});
    for (const char* name : {"edt_BgnCellNo", "edt_EndCellNo"}) {
        auto& box = control<QLineEdit>(name);
        kit::AttachKeyFilter(box, [&box](int ch) {
            return kit::NumericKeyFilter(ch, false, true, box.text().toStdString(), box.selectedText().toStdString());
        });
    }
    control<QLineEdit>("edt_BgnCellNo").installEventFilter(this);
    kit::ConnectClick(controls(), "SCmd_Confirm", *this, [this] { SCmd_Confirm_Click(); });
}

void Frm_BI_Cell::SCmd_Confirm_Click()
{
    list_.m_return = -1;
    list_.BgnCellNo = textOf(control<QLineEdit>("edt_BgnCellNo"));
    list_.EndCellNo = textOf(control<QLineEdit>("edt_EndCellNo"));
    CellDialog::SCmd_Cancel_Click();
}

void Frm_BI_Cell::SCmd_Cancel_Click()
{
    // A confirmed dialog has set its answer before it closes.
    if (list_.m_return != -1) list_.m_return = 0;
    CellDialog::SCmd_Cancel_Click();
}

bool Frm_BI_Cell::eventFilter(QObject* watched, QEvent* event)
{
    auto& begin = control<QLineEdit>("edt_BgnCellNo");
    if (watched == &begin && event->type() == QEvent::FocusOut) {
        const std::string text = textOf(begin);
        if (!text.empty() && !platform::vb::IsNumeric(text)) {
            frame::WarningBox(kit::kSingleByteOnly);
            begin.setFocus();
        }
    }
    return CellDialog::eventFilter(watched, event);
}

Frm_BI_CellO::Frm_BI_CellO(Frm_CellGrid& list) : CellDialog(list, "Frm_BI_CellO", "棚番追加", 9000, 3600)
{
    std::vector<kit::ControlSpec> rows = {
        {.kind = ControlKind::Label,
         .name = "lbl_Bgn",
         .caption = "開始番号：",
         .rect = {120, 630, 1200, 300},
         .align = Qt::AlignRight | Qt::AlignVCenter},
        {.kind = ControlKind::Label,
         .name = "lbl_End",
         .caption = "終了番号：",
         .rect = {120, 1080, 1200, 300},
         .align = Qt::AlignRight | Qt::AlignVCenter},
    };
    for (int i = 0; i < 8; ++i) {
        const int left = 1440 + i * 900;
        rows.push_back({.kind = ControlKind::Label,
                        .name = keep("lbl_Digit" + std::to_string(i)),
                        .caption = keep(std::to_string(i + 1) + "桁目"),
                        .rect = {left, 240, 840, 300}});
        rows.push_back({.kind = ControlKind::TextBox,
                        .name = keep("edt_BgnCellNo" + std::to_string(i)),
                        .rect = {left, 600, 600, 330}});
        rows.push_back({.kind = ControlKind::TextBox,
                        .name = keep("edt_EndCellNo" + std::to_string(i)),
                        .rect = {left, 1050, 600, 330}});
    }
    // The positions of a number end at the eighth (a range that stops
    // short of it is refused): the dialog says so before anyone types.
    rows.push_back({.kind = ControlKind::Label,
                    .name = "lbl_Guide",
                    .caption = "使う桁は右詰めで、8桁目まで続けて入力してください。例：3桁の棚番は6桁目～8桁目。",
                    .rect = {240, 1860, 8520, 300}});
    rows.push_back({.kind = ControlKind::Label,
                    .name = "lbl_CreateCell",
                    .caption = "棚データ生成中．．．",
                    .rect = {240, 1500, 2400, 300},
                    .start = kit::StartState::Hidden});
    rows.push_back({.kind = ControlKind::Progress,
                    .name = "pb_CreateCell",
                    .rect = {2700, 1500, 6000, 300},
                    .start = kit::StartState::Hidden});
    build(std::move(rows), {"SCmd_Confirm", "SCmd_Cancel"});
    for (int i = 0; i < 8; ++i)
        for (const char* side : {"edt_BgnCellNo", "edt_EndCellNo"}) {
            auto& box = control<QLineEdit>(side + std::to_string(i));
            // One byte of the code page: one half-width character.
            box.setValidator(new ByteLimit(1, &box));
            connect(&box, &QLineEdit::textChanged, this,
                    [this] { control<QPushButton>("SCmd_Confirm").setEnabled(!busy_); });
        }
    kit::ConnectClick(controls(), "SCmd_Confirm", *this, [this] { SCmd_Confirm_Click(); });
}

OrdinaryShelfRange Frm_BI_CellO::range() const
{
    OrdinaryShelfRange r;
    for (int i = 0; i < 8; ++i)
        r[i] = {textOf(control<QLineEdit>("edt_BgnCellNo" + std::to_string(i))),
                textOf(control<QLineEdit>("edt_EndCellNo" + std::to_string(i)))};
    return r;
}

std::int32_t Frm_BI_CellO::SCmd_Confirm_Click()
{
    const OrdinaryShelfRange r = range();
    const OrdinaryShelfCheck check = CheckOrdinaryShelfRange(r);
    if (!check.refusal.empty()) {
        frame::ErrorBox(check.refusal);
        if (check.focus.position >= 0)
            control<QLineEdit>((check.focus.end ? "edt_EndCellNo" : "edt_BgnCellNo") +
                               std::to_string(check.focus.position))
                .setFocus();
        return 0;
    }
    if (!frame::ConfirmBox(std::to_string(check.count) + "個の棚番を追加します、よろしいですか？")) return 0;
    auto& confirm = control<QPushButton>("SCmd_Confirm");
    auto& cancel = control<QPushButton>("SCmd_Cancel");
    confirm.setEnabled(false);
    cancel.setEnabled(false);
    busy_ = true;
    cell_.StockNo = list_.stockNo();
    ui::FlexGrid& g = list_.vsFG();
    if (g.rows() > 1 && Trim(g.textMatrix(g.rows() - 1, kCellNo)).empty()) g.removeItem(g.rows() - 1);
    auto& bar = control<QProgressBar>("pb_CreateCell");
    auto& label = control<QLabel>("lbl_CreateCell");
    bar.setValue(0);
    bar.show();
    label.show();
    ui::doEvents();
    const std::int32_t stored =
        cell_.StoreOrdinaryShelfRange(OrdinaryShelfNumbers(r), nullptr, [&](long n, long total) {
            bar.setValue(static_cast<int>(std::nearbyint(100.0 * static_cast<double>(n) / static_cast<double>(total))));
            ui::doEvents();
        });
    bar.hide();
    label.hide();
    list_.ReloadCellList();
    list_.setRowCommands();
    g.setRows(g.rows() + 1);
    g.setRow(g.rows() - 1);
    busy_ = false;
    cancel.setEnabled(true);
    confirm.setEnabled(false);
    return stored;
}

void Frm_BI_CellO::SCmd_Cancel_Click()
{
    if (busy_) return;
    list_.m_return = 0;
    CellDialog::SCmd_Cancel_Click();
}

Frm_BI_CellM::Frm_BI_CellM(Frm_CellGrid& list) : CellDialog(list, "Frm_BI_CellM", "【棚番】登録・修正", 6600, 3100)
{
    removesRowOnClose_ = false;
    build({{.kind = ControlKind::Label,
            .name = "lbl_Cellno",
            .caption = "棚番号：",
            .rect = {240, 270, 1200, 300},
            .align = Qt::AlignRight | Qt::AlignVCenter},
           {.kind = ControlKind::TextBox,
            .name = "edt_Cellno",
            .rect = {1500, 240, 1800, 330},
            .start = kit::StartState::ReadOnly},
           {.kind = ControlKind::Label,
            .name = "lbl_Stockno",
            .caption = "倉庫：",
            .rect = {3400, 270, 900, 300},
            .align = Qt::AlignRight | Qt::AlignVCenter},
           {.kind = ControlKind::TextBox,
            .name = "edt_Stockno",
            .rect = {4400, 240, 800, 330},
            .start = kit::StartState::ReadOnly},
           {.kind = ControlKind::Label,
            .name = "lbl_memo1",
            .caption = "備考：",
            .rect = {240, 720, 1200, 300},
            .align = Qt::AlignRight | Qt::AlignVCenter},
           {.kind = ControlKind::TextBox, .name = "edt_memo1", .rect = {1500, 690, 4800, 330}}},
          {"SCmd_Before", "SCmd_Next", "SCmd_Confirm", "SCmd_Cancel"});
    auto& memo = control<QLineEdit>("edt_memo1");
    memo.setValidator(new ByteLimit(32, &memo));
    connect(&memo, &QLineEdit::textChanged, this,
            [this] { control<QPushButton>("SCmd_Confirm").setEnabled(IsRemarkChanged()); });
    kit::ConnectClick(controls(), "SCmd_Before", *this, [this] { SCmd_Before_Click(); });
    kit::ConnectClick(controls(), "SCmd_Next", *this, [this] { SCmd_Next_Click(); });
    kit::ConnectClick(controls(), "SCmd_Confirm", *this, [this] { SCmd_Confirm_Click(); });
    load();
}

void Frm_BI_CellM::load()
{
    const ui::FlexGrid& g = list_.vsFG();
    const int r = g.row();
    control<QLineEdit>("edt_Cellno").setText(kit::qs(Trim(g.textMatrix(r, kCellNo))));
    control<QLineEdit>("edt_Stockno").setText(kit::qs(Trim(g.textMatrix(r, kStockNo))));
    control<QLineEdit>("edt_memo1").setText(kit::qs(Trim(g.textMatrix(r, kMemo))));
    setMoves();
    control<QPushButton>("SCmd_Confirm").setEnabled(false);
}

void Frm_BI_CellM::setMoves()
{
    const ui::FlexGrid& g = list_.vsFG();
    control<QPushButton>("SCmd_Before").setEnabled(g.row() > 1);
    control<QPushButton>("SCmd_Next").setEnabled(g.row() < g.rows() - 1);
}

bool Frm_BI_CellM::IsRemarkChanged() const
{
    const ui::FlexGrid& g = list_.vsFG();
    return textOf(control<QLineEdit>("edt_memo1")) != Trim(g.textMatrix(g.row(), kMemo));
}

std::int32_t Frm_BI_CellM::SCmd_Confirm_Click()
{
    cell_.CellNo = textOf(control<QLineEdit>("edt_Cellno"));
    cell_.StockNo = textOf(control<QLineEdit>("edt_Stockno"));
    cell_.Memo = textOf(control<QLineEdit>("edt_memo1"));
    const std::int32_t rc = cell_.Update();
    if (rc < 1) return rc;
    ui::FlexGrid& g = list_.vsFG();
    list_.renumber();
    // A cell holding several items has a row per item; each shows the
    // remark of the cell.
    for (int r = 1; r < g.rows(); ++r)
        if (Trim(g.textMatrix(r, kStockNo)) == cell_.StockNo && Trim(g.textMatrix(r, kCellNo)) == cell_.CellNo)
            g.setTextMatrix(r, kMemo, cell_.Memo);
    g.setTextMatrix(g.row(), kMemo, cell_.Memo);
    setMoves();
    list_.setRowCommands();
    control<QPushButton>("SCmd_Confirm").setEnabled(false);
    return rc;
}

bool Frm_BI_CellM::settle()
{
    if (!control<QPushButton>("SCmd_Confirm").isEnabled()) return true;
    const ui::Button answer = frame::ConfirmBox3(kit::kMasterChanged);
    if (answer == ui::Button::Cancel) return false;
    if (answer == ui::Button::Yes) SCmd_Confirm_Click();
    return true;
}

void Frm_BI_CellM::SCmd_Before_Click()
{
    ui::FlexGrid& g = list_.vsFG();
    if (g.row() <= 1 || !settle()) return;
    g.setRow(g.row() - 1);
    load();
    kit::HighlightText(control<QLineEdit>("edt_memo1"));
    control<QLineEdit>("edt_memo1").setFocus();
}

void Frm_BI_CellM::SCmd_Next_Click()
{
    ui::FlexGrid& g = list_.vsFG();
    if (g.row() >= g.rows() - 1 || !settle()) return;
    g.setRow(g.row() + 1);
    load();
    kit::HighlightText(control<QLineEdit>("edt_memo1"));
    control<QLineEdit>("edt_memo1").setFocus();
}

}  // namespace stores::screens
