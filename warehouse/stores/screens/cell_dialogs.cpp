/*
 * Runs three small dialogs over the cell list's grid: one hands back a typed range, one stores a
 * character range itself, one edits the remark of the current row. Their shared base lays out the
 * command panel, routes function keys to its buttons and ends the dialog. Each constructor calls
 * build first and only then fills ui_, because ui_ refers to controls that build creates. The grid
 * is shared with the list, so row changes made here show there at once.
 */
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
#include "warehouse/stores/screens/cell_columns.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QValidator>
#include <cmath>
#include <stdexcept>

namespace stores::screens {
namespace {

namespace ui = platform::ui;
using kit::ControlKind;
using platform::vb::Trim;

struct CommandRow {
    const char* name;
    const char* tip;
    const char* keyLabel;
    // The function key's number; 0 for a command that the key preview leaves alone.
    int key;
};
// In the order of CellDialog::Command.
const CommandRow kCommands[] = {
    {"SCmd_Before", "前へ", "(F1)", 1},
    {"SCmd_Next", "次へ", "(F2)", 2},
    {"SCmd_Confirm", "確認", "(F5)", 5},
    {"SCmd_Cancel", "キャンセル", "(ESC)", 0},
};

// A box that takes no more CP932 bytes than its field holds.
class ByteLimit : public QValidator {
public:
    // Invalid makes the line edit refuse the keystroke or paste outright, so the text stays as it
    // was. The measure is bytes, not characters: a limit of 1 admits a half-width character but no
    // full-width one.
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

// Sizes are in twips and the window is fixed, since build places the command panel from the same
// width and height. The timer is switched off here and back on in the destructor.
CellDialog::CellDialog(QWidget& list, ui::FlexGrid& grid, const char* form, const char* caption, int widthTwips,
                       int heightTwips)
    : RecordWalkDialog(list, grid, kit::EditMode::Modify), grid_(grid), width_(widthTwips), height_(heightTwips)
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

// The timer stays off when closing() already holds.
CellDialog::~CellDialog()
{
    if (!closing()) kit::SwitchTimer(true);
}

// Adds the command panel to the dialog's own rows and creates all the controls. commands must hold
// at least one entry, as the panel is divided by their number, and must include kCancel, as it is
// connected here and command throws for a button the dialog lacks.
void CellDialog::build(std::vector<kit::ControlSpec> rows, const std::vector<Command>& commands)
{
    const int panelTop = height_ - 900 - 420;
    rows.push_back({.kind = ControlKind::Panel, .name = "Panel_Commands", .rect = {60, panelTop, width_ - 180, 900}});
    // Equal shares of the panel with a gap of 60: a dialog 5100 wide with two commands gets shares
    // of (5100 - 480) / 2 = 2310, so buttons 2250 wide at 120 and 2430.
    const int buttonWidth = (width_ - 480) / static_cast<int>(commands.size());
    int left = 120;
    for (const Command which : commands) {
        const CommandRow& c = kCommands[which];
        rows.push_back({.kind = ControlKind::Button,
                        .name = c.name,
                        .caption = keep(std::string(c.tip) + "\n" + c.keyLabel),
                        .rect = {left, 60, buttonWidth - 60, 780},
                        .parent = "Panel_Commands"});
        left += buttonWidth;
    }
    // The rows stay in the dialog as a member, and captions and names put together at run time go
    // through keep, because the rows hold only pointers to their text.
    rows_ = std::move(rows);
    controls_ = kit::BuildControls(*this, rows_);
    // The panel's buttons, bound once: the dialog's own commands.
    for (const Command which : commands) {
        commands_[which] = &controls_.get<QPushButton>(kCommands[which].name);
        commands_[which]->setToolTip(kit::qs(kCommands[which].tip));
    }
    connect(&command(kCancel), &QPushButton::clicked, this, [this] { SCmd_Cancel_Click(); });
    new ui::FocusHighlight(this);
    new ui::KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        const int number = ui::functionKeyNumber(key);
        for (std::size_t i = 0; i < commands_.size(); ++i) {
            // Skipping 0 keeps a key without a function number from ever matching the cancel
            // command.
            if (kCommands[i].key == 0 || kCommands[i].key != number) continue;
            // A disabled button's key is still reported as handled, so F5 does nothing while
            // confirm is disabled. A key whose command this dialog lacks is swallowed in the same
            // way.
            if (QPushButton* button = commands_[i]; button && button->isEnabled()) button->click();
            return true;
        }
        return false;
    });
    kit::FormLayout(*this);
}

// Throws instead of returning a null reference when the dialog was built without this command.
QPushButton& CellDialog::command(Command which) const
{
    if (!commands_[which]) throw std::logic_error(objectName().toStdString() + " has no " + kCommands[which].name);
    return *commands_[which];
}

// Hands over the grid's current row while removesRowOnClose_ is set, otherwise 0. Row 0 is no
// cell: the data rows start at 1.
void CellDialog::SCmd_Cancel_Click()
{
    endAsCancel(grid_, removesRowOnClose_ ? grid_.row() : 0);
}

struct Frm_BI_Cell::Controls {
    QLineEdit &begin, &end;
};

// The arrays start as null pointers and are filled by the constructor's loop; the bar and label
// are references and must exist when this is created.
struct Frm_BI_CellO::Controls {
    std::array<QLineEdit*, 8> begin{}, end{};
    QProgressBar& bar;
    QLabel& label;
};

struct Frm_BI_CellM::Controls {
    QLineEdit &cellNo, &stockNo, &memo;
};

Frm_BI_Cell::Frm_BI_Cell(QWidget& list, ui::FlexGrid& grid)
    : CellDialog(list, grid, "Frm_BI_Cell", "棚番追加", 5100, 2900)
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
          {kConfirm, kCancel});
    ui_.reset(new Controls{controls().get<QLineEdit>("edt_BgnCellNo"), controls().get<QLineEdit>("edt_EndCellNo")});
    // The filter reads the box at each key press, so it judges the key against the text and
    // selection of that moment.
    for (QLineEdit* box : {&ui_->begin, &ui_->end})
        kit::AttachKeyFilter(*box, [box](int ch) {
            return kit::NumericKeyFilter(ch, false, true, box->text().toStdString(), box->selectedText().toStdString());
        });
    // Installed only once ui_ is set, since eventFilter follows ui_ for every event it is given.
    ui_->begin.installEventFilter(this);
    connect(&command(kConfirm), &QPushButton::clicked, this, [this] { SCmd_Confirm_Click(); });
}

// Defaulted here, where Controls is a complete type, because destroying ui_ deletes one.
Frm_BI_Cell::~Frm_BI_Cell() = default;

// Keeps both texts as typed, with no check of the range, then ends along the cancel path. What
// tells a confirmed range from a cancelled dialog is therefore result_, which must be set before
// the dialog ends.
void Frm_BI_Cell::SCmd_Confirm_Click()
{
    result_ = FlatShelfTyped{textOf(ui_->begin), textOf(ui_->end)};
    CellDialog::SCmd_Cancel_Click();
}

// Checks the first number when its box loses the focus; an empty box passes. The event goes on to
// the base class in either case, so the box's own handling of it still takes place.
bool Frm_BI_Cell::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit& begin = ui_->begin;
    if (watched == &begin && event->type() == QEvent::FocusOut) {
        const std::string text = textOf(begin);
        if (!text.empty() && !platform::vb::IsNumeric(text)) {
            frame::WarningBox(kit::kSingleByteOnly);
            begin.setFocus();
        }
    }
    return CellDialog::eventFilter(watched, event);
}

Frm_BI_CellO::Frm_BI_CellO(QWidget& list, ui::FlexGrid& grid, std::string stockNo, std::function<void()> stored)
    : CellDialog(list, grid, "Frm_BI_CellO", "棚番追加", 9000, 3600), stockNo_(std::move(stockNo)),
      stored_(std::move(stored))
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
    // One column per position, 900 apart: the eighth starts at 1440 + 7 * 900 = 7740. The index at
    // the end of each box's name is how the loop after build finds it again.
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
    build(std::move(rows), {kConfirm, kCancel});
    ui_.reset(new Controls{.bar = controls().get<QProgressBar>("pb_CreateCell"),
                           .label = controls().get<QLabel>("lbl_CreateCell")});
    for (std::size_t i = 0; i < ui_->begin.size(); ++i) {
        ui_->begin[i] = &controls().get<QLineEdit>("edt_BgnCellNo" + std::to_string(i));
        ui_->end[i] = &controls().get<QLineEdit>("edt_EndCellNo" + std::to_string(i));
        for (QLineEdit* box : {ui_->begin[i], ui_->end[i]}) {
            // One byte of the code page: one half-width character.
            box->setValidator(new ByteLimit(1, box));
            // Typing makes confirm available again after a run has disabled it, but not during a
            // run, when events are still being processed.
            connect(box, &QLineEdit::textChanged, this, [this] { command(kConfirm).setEnabled(!busy_); });
        }
    }
    connect(&command(kConfirm), &QPushButton::clicked, this, [this] { SCmd_Confirm_Click(); });
}

Frm_BI_CellO::~Frm_BI_CellO() = default;

OrdinaryShelfRange Frm_BI_CellO::range() const
{
    OrdinaryShelfRange r;
    for (std::size_t i = 0; i < ui_->begin.size(); ++i) r[i] = {textOf(*ui_->begin[i]), textOf(*ui_->end[i])};
    return r;
}

// Returns 0 when the range is refused or the user declines, otherwise what the store returned: the
// count stored, or -1 when it failed and nothing was added.
std::int32_t Frm_BI_CellO::SCmd_Confirm_Click()
{
    const OrdinaryShelfRange r = range();
    const OrdinaryShelfCheck check = CheckOrdinaryShelfRange(r);
    if (!check.refusal.empty()) {
        frame::ErrorBox(check.refusal);
        if (check.focus.position >= 0)
            (check.focus.end ? ui_->end : ui_->begin).at(static_cast<std::size_t>(check.focus.position))->setFocus();
        return 0;
    }
    if (!frame::ConfirmBox(std::to_string(check.count) + "個の棚番を追加します、よろしいですか？")) return 0;
    QPushButton& confirm = command(kConfirm);
    QPushButton& cancel = command(kCancel);
    // The run processes events between groups of cells, so clicks and keys still arrive. Both
    // buttons are disabled and busy_ is set to keep a second run or a close from starting inside
    // the first.
    confirm.setEnabled(false);
    cancel.setEnabled(false);
    busy_ = true;
    cell_.StockNo = stockNo_;
    ui::FlexGrid& g = grid_;
    // Takes away a blank last row so that it does not end up among the cells; the header alone is
    // left untouched. A new blank row is added after the run, whatever its result.
    if (g.rows() > 1 && Trim(g.textMatrix(g.rows() - 1, kCellNo)).empty()) g.removeItem(g.rows() - 1);
    QProgressBar& bar = ui_->bar;
    QLabel& label = ui_->label;
    bar.setValue(0);
    bar.show();
    label.show();
    ui::doEvents();
    const std::int32_t stored =
        cell_.StoreOrdinaryShelfRange(OrdinaryShelfNumbers(r), nullptr, [&](long n, long total) {
            // Whole percent of the cells stored: 100 of 250 shows 40. Processing events here is
            // what lets the bar repaint during the run.
            bar.setValue(static_cast<int>(std::nearbyint(100.0 * static_cast<double>(n) / static_cast<double>(total))));
            ui::doEvents();
        });
    bar.hide();
    label.hide();
    // Called after a failed run too, and before the blank row is appended, so that row stays last.
    if (stored_) stored_();
    g.setRows(g.rows() + 1);
    g.setRow(g.rows() - 1);
    busy_ = false;
    cancel.setEnabled(true);
    // The same range cannot be confirmed twice in a row; a change in one of the boxes enables the
    // button again.
    confirm.setEnabled(false);
    return stored;
}

// Ignored during a run, which still uses this dialog's bar, label and record.
void Frm_BI_CellO::SCmd_Cancel_Click()
{
    if (busy_) return;
    CellDialog::SCmd_Cancel_Click();
}

Frm_BI_CellM::Frm_BI_CellM(QWidget& list, ui::FlexGrid& grid, std::function<void()> saved)
    : CellDialog(list, grid, "Frm_BI_CellM", "【棚番】登録・修正", 6600, 3100), saved_(std::move(saved))
{
    // The row being edited is an existing cell, so cancel passes 0 instead of the current row.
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
          {kBefore, kNext, kConfirm, kCancel});
    ui_.reset(new Controls{controls().get<QLineEdit>("edt_Cellno"), controls().get<QLineEdit>("edt_Stockno"),
                           controls().get<QLineEdit>("edt_memo1")});
    QLineEdit& memo = ui_->memo;
    // Room for 32 half-width or 16 full-width characters.
    memo.setValidator(new ByteLimit(32, &memo));
    connect(&memo, &QLineEdit::textChanged, this, [this] { command(kConfirm).setEnabled(IsRemarkChanged()); });
    appendsNewRows_ = false;
    bindWalk(command(kBefore), command(kNext), command(kConfirm));
    connect(&command(kBefore), &QPushButton::clicked, this, [this] { SCmd_Before_Click(); });
    connect(&command(kNext), &QPushButton::clicked, this, [this] { SCmd_Next_Click(); });
    connect(&command(kConfirm), &QPushButton::clicked, this, [this] { SCmd_Confirm_Click(); });
    load();
}

Frm_BI_CellM::~Frm_BI_CellM() = default;

// Setting the remark can fire textChanged, whose handler sets confirm, so confirm is disabled
// last.
void Frm_BI_CellM::load()
{
    const ui::FlexGrid& g = grid_;
    const int r = g.row();
    ui_->cellNo.setText(kit::qs(Trim(g.textMatrix(r, kCellNo))));
    ui_->stockNo.setText(kit::qs(Trim(g.textMatrix(r, kStockNo))));
    ui_->memo.setText(kit::qs(Trim(g.textMatrix(r, kMemo))));
    setMoves();
    command(kConfirm).setEnabled(false);
}

// Row 0 is the header: with rows() at 4, row 1 has no previous row and row 3 no next one.
void Frm_BI_CellM::setMoves()
{
    const ui::FlexGrid& g = grid_;
    command(kBefore).setEnabled(g.row() > 1);
    command(kNext).setEnabled(g.row() < g.rows() - 1);
}

// Only the grid's text is trimmed, so a space typed at the end of the remark counts as a change.
bool Frm_BI_CellM::IsRemarkChanged() const
{
    const ui::FlexGrid& g = grid_;
    return textOf(ui_->memo) != Trim(g.textMatrix(g.row(), kMemo));
}

// Writes the remark to the database first; a result below 1 is returned with the grid and the
// buttons unchanged, so the text can be confirmed again. saved_ runs once the grid shows the new
// remark.
std::int32_t Frm_BI_CellM::SCmd_Confirm_Click()
{
    cell_.CellNo = textOf(ui_->cellNo);
    cell_.StockNo = textOf(ui_->stockNo);
    cell_.Memo = textOf(ui_->memo);
    const std::int32_t rc = cell_.Update();
    if (rc < 1) return rc;
    ui::FlexGrid& g = grid_;
    // A cell holding several items has a row per item; each shows the
    // remark of the cell.
    for (int r = 1; r < g.rows(); ++r)
        if (Trim(g.textMatrix(r, kStockNo)) == cell_.StockNo && Trim(g.textMatrix(r, kCellNo)) == cell_.CellNo)
            g.setTextMatrix(r, kMemo, cell_.Memo);
    g.setTextMatrix(g.row(), kMemo, cell_.Memo);
    setMoves();
    if (saved_) saved_();
    // Saving leaves the box's text as it is, so no textChanged comes to disable the button.
    command(kConfirm).setEnabled(false);
    return rc;
}

// The remark is the one box here that can be edited, so it takes the focus on each row.
void Frm_BI_CellM::focusAfterMove()
{
    kit::HighlightText(ui_->memo);
    ui_->memo.setFocus();
}

}  // namespace stores::screens
