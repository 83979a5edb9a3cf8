// The recipe line dialog: its boxes from a control table, numbers typed
// only, each box's rule run as it is left, Confirm (F5) and Cancel (Esc),
// Enter moving on; the scheduler's timers off while it is open.
#include "warehouse/products/screens/recipe_screens.h"

#include "warehouse/frame/messages.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/widget_text.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace products::screens {
namespace {

using kit::ControlKind;

// The names are the keys by which Controls fetches each widget, so a name changed here must be
// changed there too. The rects are left, top, width and height, to be kept within the 5700 by 4200
// that the constructor gives the dialog.
const kit::ControlSpec kBoxes[] = {
    {.kind = ControlKind::Label, .name = "Label1", .caption = "コード：", .rect = {120, 180, 1800, 300}, .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "edt_Code", .rect = {2000, 150, 3000, 330}, .limit = 32, .start = kit::StartState::Disabled},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "名称：", .rect = {120, 600, 1800, 300}, .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "edt_Name", .rect = {2000, 570, 3000, 330}, .limit = 16, .start = kit::StartState::Disabled},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "重量/容量/数量：", .rect = {120, 1020, 1800, 300}, .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "edt_Num", .rect = {2000, 990, 2000, 330}, .limit = 32},
    {.kind = ControlKind::Label, .name = "Lbl_unit", .caption = "g", .rect = {4080, 1020, 900, 300}},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "作業形態：", .rect = {120, 1440, 1800, 300}, .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_ProcMode", .rect = {2000, 1410, 2000, 330}},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "上限値：", .rect = {120, 1860, 1800, 300}, .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "edt_max_num", .rect = {2000, 1830, 2000, 330}, .limit = 32},
    {.kind = ControlKind::TextBox, .name = "edt_max_per", .rect = {4080, 1830, 900, 330}, .limit = 10, .align = Qt::AlignRight},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "%", .rect = {5040, 1860, 300, 300}},
    {.kind = ControlKind::Label, .name = "Label7", .caption = "下限値：", .rect = {120, 2280, 1800, 300}, .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "edt_min_num", .rect = {2000, 2250, 2000, 330}, .limit = 32},
    {.kind = ControlKind::TextBox, .name = "edt_min_per", .rect = {4080, 2250, 900, 330}, .limit = 10, .align = Qt::AlignRight},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "%", .rect = {5040, 2280, 300, 300}},
    {.kind = ControlKind::Label, .name = "Label9", .caption = "コメント：", .rect = {120, 2700, 1800, 300}, .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "txt_memo", .rect = {2000, 2670, 3300, 330}, .limit = 64},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "確認(F5)", .rect = {2000, 3240, 1500, 480}},
    {.kind = ControlKind::Button, .name = "SCmd_Cancel", .caption = "キャンセル(ESC)", .rect = {3600, 3240, 1700, 480}},
};

// The position in this list is the work form's value: the constructor selects by modeFlg and
// Confirm stores the current index. Reordering the entries would change what existing values mean;
// a new entry also needs the range test in the constructor widened.
constexpr std::array<const char*, 4> kWorkForms = {"0：計量", "1：非計量", "2：表示のみ", "3：非表示"};

}  // namespace

// Typed references to the widgets, bound once by name. References can't be bound later, so
// BuildControls must have made every widget named here before this is constructed.
struct Frm_BI_Num::Controls {
    explicit Controls(const kit::ControlMap& m)
        : map(m), code(m.get<QLineEdit>("edt_Code")), name(m.get<QLineEdit>("edt_Name")),
          num(m.get<QLineEdit>("edt_Num")), maxNum(m.get<QLineEdit>("edt_max_num")),
          maxPer(m.get<QLineEdit>("edt_max_per")), minNum(m.get<QLineEdit>("edt_min_num")),
          minPer(m.get<QLineEdit>("edt_min_per")), memo(m.get<QLineEdit>("txt_memo")),
          unit(m.get<QLabel>("Lbl_unit")), workForm(m.get<QComboBox>("Cmb_ProcMode")),
          confirm(m.get<QPushButton>("SCmd_Confirm")), cancel(m.get<QPushButton>("SCmd_Cancel"))
    {
    }
    kit::ControlMap map;
    QLineEdit &code, &name, &num, &maxNum, &maxPer, &minNum, &minPer, &memo;
    QLabel& unit;
    QComboBox& workForm;
    QPushButton &confirm, &cancel;
    // The boxes whose rules run as they are left.
    std::array<std::pair<QLineEdit*, RecipeLineBox>, 6> ruled() const
    {
        // The one list pairing a box with its rule. The constructor, box(), eventFilter and
        // Confirm all walk it, so a box added here gets its rule run both on leaving and on
        // confirming.
        return {{{&num, RecipeLineBox::Num},
                 {&maxNum, RecipeLineBox::MaxNum},
                 {&maxPer, RecipeLineBox::MaxPer},
                 {&minNum, RecipeLineBox::MinNum},
                 {&minPer, RecipeLineBox::MinPer},
                 {&memo, RecipeLineBox::Memo}}};
    }
};

Frm_BI_Num::Frm_BI_Num(const RecipeLineAsk& ask, QWidget* parent) : QDialog(parent)
{
    setObjectName("Frm_BI_Num");
    setWindowTitle(kit::qs("レシピ登録"));
    setFixedSize(kit::TwipsRect{0, 0, 5700, 4200}.pixels().size());
    // Has to come before anything that goes through ui_, since the widgets do not exist until now.
    ui_ = std::make_unique<Controls>(kit::BuildControls(*this, kBoxes));
    ui_->code.setText(kit::qs(ask.code));
    ui_->name.setText(kit::qs(ask.name));
    ui_->unit.setText(kit::qs(ask.unitName));
    for (const char* f : kWorkForms) ui_->workForm.addItem(kit::qs(f));
    // The filter gets the current text and the selection as well as the key, because a typed
    // character replaces what is selected. The memo is left out, as it takes free text.
    for (QLineEdit* b : {&ui_->num, &ui_->maxNum, &ui_->maxPer, &ui_->minNum, &ui_->minPer})
        kit::AttachKeyFilter(*b, [b](int ch) {
            return kit::NumericKeyFilter(ch, true, true, b->text().toStdString(), b->selectedText().toStdString());
        });
    for (const auto& [b, rule] : ui_->ruled()) b->installEventFilter(this);
    showBoxes(RecipeLineOpening(ask.quantity, ask.maxNum, ask.minNum, ask.memo));
    // Values 0 to 3 select their entry. Anything else, such as 4 or -1, selects nothing, and
    // Confirm then hands back -1 if the user leaves it so.
    ui_->workForm.setCurrentIndex(ask.modeFlg >= 0 && ask.modeFlg < 4 ? ask.modeFlg : -1);
    connect(&ui_->confirm, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(&ui_->cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    // Stands as the answer's quantity until Confirm or Cancel replaces the answer, so it is what a
    // caller sees if the dialog is closed in another way.
    answer_.quantity = -1;
}

// Defined here because the unique_ptr needs the complete Controls type to delete it.
Frm_BI_Num::~Frm_BI_Num() = default;

// Finds the widget for a rule so that Confirm can put the focus on a refused box. A value with no
// pair in ruled() falls back to the quantity box.
QLineEdit& Frm_BI_Num::box(RecipeLineBox which) const
{
    for (const auto& [b, rule] : ui_->ruled())
        if (rule == which) return *b;
    return ui_->num;
}

QComboBox& Frm_BI_Num::workForm() const { return ui_->workForm; }

RecipeLineBoxes Frm_BI_Num::boxes() const
{
    const auto t = [](const QLineEdit& b) { return b.text().toStdString(); };
    return {.num = t(ui_->num), .maxNum = t(ui_->maxNum), .maxPer = t(ui_->maxPer), .minNum = t(ui_->minNum),
            .minPer = t(ui_->minPer), .memo = t(ui_->memo)};
}

// Writes all six texts, since the rules take and return the whole set and may have changed a box
// other than the one being left.
void Frm_BI_Num::showBoxes(const RecipeLineBoxes& b)
{
    ui_->num.setText(kit::qs(b.num));
    ui_->maxNum.setText(kit::qs(b.maxNum));
    ui_->maxPer.setText(kit::qs(b.maxPer));
    ui_->minNum.setText(kit::qs(b.minNum));
    ui_->minPer.setText(kit::qs(b.minPer));
    ui_->memo.setText(kit::qs(b.memo));
}

// Reads the boxes, applies the rule of the one being left and shows the result.
void Frm_BI_Num::leave(RecipeLineBox which)
{
    showBoxes(RecipeLineLeft(boxes(), which));
}

bool Frm_BI_Num::eventFilter(QObject* watched, QEvent* event)
{
    // The rule runs first and the event is then passed on, not consumed, so the line edit still
    // does its own work on losing focus.
    if (event->type() == QEvent::FocusOut)
        for (const auto& [b, rule] : ui_->ruled())
            if (watched == b) leave(rule);
    return QDialog::eventFilter(watched, event);
}

// Escape is taken here because QDialog would otherwise reject by itself, without Cancel resetting
// the answer. F5 and Escape do nothing while their button is disabled, and are not passed on.
void Frm_BI_Num::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_F5:
            if (ui_->confirm.isEnabled()) Confirm();
            return;
        case Qt::Key_Escape:
            if (ui_->cancel.isEnabled()) Cancel();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Moving the focus sends FocusOut to the box being left, so Enter runs its rule as Tab
            // does. Not passing the key on also keeps QDialog from pressing a default button.
            focusNextChild();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void Frm_BI_Num::Confirm()
{
    // The box being left has its rule run first, as its focus leaving does.
    for (const auto& [b, rule] : ui_->ruled())
        if (b->hasFocus()) leave(rule);
    // Works on the texts as the rule above has just left them. The boxes it returns are shown
    // whether or not the line is accepted.
    const RecipeLineConfirm c = RecipeLineConfirmed(boxes());
    showBoxes(c.boxes);
    if (!c.accepted) {
        frame::ErrorBox(c.refusal);
        // Set after the message box has closed, so that the user lands in the box that caused the
        // refusal. The dialog stays open and answer_ is unchanged.
        box(c.focus).setFocus();
        return;
    }
    // Filled before accept() ends the dialog, since AskRecipeLine reads it as soon as the modal
    // call returns. The memo comes from the boxes as confirmed, not from the text first typed.
    answer_ = {.cancelled = false,
               .quantity = c.quantity,
               .maxNum = c.maxNum,
               .minNum = c.minNum,
               .modeFlg = static_cast<std::int16_t>(ui_->workForm.currentIndex()),
               .memo = c.boxes.memo};
    accept();
}

void Frm_BI_Num::Cancel()
{
    answer_ = RecipeLineAnswer{};
    reject();
}

// Runs the dialog to its end and returns its answer by value, as the dialog itself is gone on
// return. The two SwitchTimer calls must stay paired around the modal call: a return added between
// them would leave the timers off.
RecipeLineAnswer AskRecipeLine(QWidget* owner, const RecipeLineAsk& ask)
{
    Frm_BI_Num dialog(ask, owner);
    kit::SwitchTimer(false);
    kit::ShowModalCentered(dialog, static_cast<int>(ask.quantity));
    kit::SwitchTimer(true);
    return dialog.answer();
}

}  // namespace products::screens
