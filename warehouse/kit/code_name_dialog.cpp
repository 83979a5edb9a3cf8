/*
 * Builds a dialog for one master record from a field table and keeps it in step with the grid's
 * current row. Filling copies the row into the widgets, and edits are compared with the row to
 * enable the confirm button. Saving checks the fields, passes their values to the record port,
 * adds or updates, and writes the result back into the row. The vectors widgets_ and touched_ run
 * parallel to the field table, and filling_ silences the change handlers while the code itself
 * sets the widgets.
 */
#include "warehouse/kit/code_name_dialog.h"

#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <algorithm>

namespace kit {
namespace {

namespace ui = platform::ui;
using platform::vb::Trim;

// Layout measures in twips, the unit of the dialog's own width and height in the specification.
constexpr int kRowTop = 180, kRowHeight = 420, kLabelLeft = 240, kLabelWidth = 2400, kBoxLeft = 2700;
constexpr int kPanelHeight = 900;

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

// Splits at commas and keeps an empty piece between two of them: "a,,b" gives "a", "" and "b". A
// trailing comma adds nothing, so "a," gives only "a", and a null list gives no items.
std::vector<std::string> itemsOf(const char* list)
{
    std::vector<std::string> items;
    std::string_view rest = list ? list : "";
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        items.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return items;
}

// Only the ASCII digits pass; an empty text, a sign, a point or a full-width digit fails.
bool plainDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The box width a field of bytes asks for, within the dialog.
int boxWidth(std::size_t bytes, int dialogWidth)
{
    // Ten bytes ask for 10 * 110 + 180 = 1280 twips, and a field without a byte limit for 3000. In
    // a dialog 5000 wide the cap is 5000 - 2700 - 240 = 2060.
    const int wanted = bytes > 0 ? static_cast<int>(bytes) * 110 + 180 : 3000;
    return std::min(wanted, dialogWidth - kBoxLeft - 240);
}

}  // namespace

CodeNameDialog::CodeNameDialog(QWidget& list, ui::FlexGrid& grid, const MasterSpec& spec, MasterRecordPort& record,
                               EditMode mode, std::function<void()> saved)
    : RecordWalkDialog(list, grid, mode), spec_(spec), record_(record), saved_(std::move(saved))
{
    setObjectName(spec_.dialog.form);
    setWindowTitle(qs(spec_.dialog.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(qs(face::kGothic));
    font.setPointSizeF(9);
    setFont(font);
    setFixedSize(ui::pixelsFromTwips(spec_.dialog.widthTwips), ui::pixelsFromTwips(spec_.dialog.heightTwips));
    // The controls must exist before bindWalk looks up its buttons and before FormLayout rewrites
    // the captions.
    buildFields();
    bindWalk(controls_.get<QPushButton>("SCmd_Before"), controls_.get<QPushButton>("SCmd_Next"),
             controls_.get<QPushButton>("SCmd_Confirm"));
    new ui::FocusHighlight(this);
    FormLayout(*this);

    ui::FlexGrid& g = this->grid();
    // Next needs a row below the current one: with 4 rows counting the heading, row 3 is the last
    // and disables it.
    nextButton().setEnabled(current() < g.rows() - 1);
    beforeButton().setEnabled(g.rows() > 1);
    // The key can be typed only for a new record; a record being modified keeps the key it was
    // found by.
    lockKey(mode_ == EditMode::Modify);
    fillFromRow();
    // Set after the fill, which works out the button's state itself: a flag value with no matching
    // list item would otherwise count as a change straight away.
    confirmButton().setEnabled(false);
    // No automatic job starts while a master record is being edited.
    SwitchTimer(false);
}

CodeNameDialog::~CodeNameDialog()
{
    // Gives back the timer that the constructor switched off, unless the dialog is already marked
    // as closing.
    if (!closing()) SwitchTimer(true);
}

void CodeNameDialog::buildFields()
{
    // Hands out a pointer into a string kept in texts_, so that string must neither move nor be
    // freed while the control rows use it, also when more strings are added.
    const auto keep = [this](std::string s) { return texts_.emplace_back(std::move(s)).c_str(); };
    int top = kRowTop;
    const int width = spec_.dialog.widthTwips;
    for (const MasterField& f : spec_.dialog.fields) {
        if (f.required)
            rows_.push_back({.kind = ControlKind::Label,
                             .name = keep(std::string("lblRequired_") + f.box),
                             .caption = "*",
                             .rect = {60, top + 30, 180, 300}});
        rows_.push_back({.kind = ControlKind::Label,
                         .name = keep(std::string("lbl_") + f.box),
                         .caption = f.label,
                         .rect = {kLabelLeft, top + 30, kLabelWidth, 300},
                         .align = Qt::AlignRight | Qt::AlignVCenter});
        // The byte width comes from the record port and serves for both the box width and its
        // input limit; the other kinds do not ask for one.
        const std::size_t bytes =
            f.kind == FieldKind::Text || f.kind == FieldKind::Password ? record_.bytes(f.property) : 0;
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::Password:
                rows_.push_back({.kind = f.kind == FieldKind::Text ? ControlKind::TextBox : ControlKind::Password,
                                 .name = f.box,
                                 .rect = {kBoxLeft, top, boxWidth(bytes, width), 330},
                                 .limit = static_cast<int>(bytes)});
                break;
            case FieldKind::FlagList:
                rows_.push_back(
                    {.kind = ControlKind::ListCombo, .name = f.box, .rect = {kBoxLeft, top, boxWidth(12, width), 330}});
                break;
            case FieldKind::Choice: {
                // A choice needs at least two items; with fewer, at() throws while the dialog is
                // being built.
                const std::vector<std::string> items = itemsOf(f.items);
                rows_.push_back({.kind = ControlKind::Option,
                                 .name = f.box,
                                 .caption = keep(values::ComboName(items.at(0))),
                                 .rect = {kBoxLeft, top, 1500, 330}});
                rows_.push_back({.kind = ControlKind::Option,
                                 .name = f.box2,
                                 .caption = keep(values::ComboName(items.at(1))),
                                 .rect = {kBoxLeft + 1560, top, 1500, 330}});
                break;
            }
        }
        // Fields stand one below the other in table order: the third one starts at 180 + 2 * 420 =
        // 1020.
        top += kRowHeight;
    }
    const int panelTop = spec_.dialog.heightTwips - kPanelHeight - 420;
    rows_.push_back(
        {.kind = ControlKind::Panel, .name = "Panel_Commands", .rect = {60, panelTop, width - 180, kPanelHeight}});
    int left = 120;
    // Four buttons share the panel. A dialog 6480 wide gives steps of 1500, each button 1440 wide
    // with a gap of 60.
    const int buttonWidth = (width - 480) / 4;
    for (const Command& c : kCommands) {
        rows_.push_back({.kind = ControlKind::Button,
                         .name = c.name,
                         .caption = keep(std::string(c.tip) + "\n" + c.keyLabel),
                         .rect = {left, 60, buttonWidth - 60, kPanelHeight - 120},
                         .parent = "Panel_Commands",
                         .key = c.key});
        left += buttonWidth;
    }
    controls_ = BuildControls(*this, rows_);
    // Sized before the handlers are connected and the first fill runs, since both index it by
    // field number.
    touched_.assign(spec_.dialog.fields.size(), false);
    bindFields();
}

void CodeNameDialog::bindFields()
{

    for (const Command& c : kCommands) controls_.get<QPushButton>(c.name).setToolTip(qs(c.tip));
    ConnectClick(controls_, "SCmd_Before", *this, [this] { SCmd_Before_Click(); });
    ConnectClick(controls_, "SCmd_Next", *this, [this] { SCmd_Next_Click(); });
    ConnectClick(controls_, "SCmd_Confirm", *this, [this] { SCmd_Confirm_Click(); });
    ConnectClick(controls_, "SCmd_Cancel", *this, [this] { SCmd_Cancel_Click(); });
    for (const MasterField& f : spec_.dialog.fields)
        if (f.required) controls_.get<QLabel>(std::string("lblRequired_") + f.box).setStyleSheet("color: red");

    for (std::size_t i = 0; i < spec_.dialog.fields.size(); ++i) {
        const MasterField& f = spec_.dialog.fields[i];
        // One entry is added per field in table order, whatever its kind, because widgets() finds
        // an entry by the field's position.
        FieldWidgets& w = widgets_.emplace_back();
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::Password: {
                auto& box = *(w.box = &controls_.get<QLineEdit>(f.box));
                // The limit counts bytes, not characters; a width of 0 leaves the box without a
                // validator.
                if (const std::size_t bytes = record_.bytes(f.property); bytes > 0)
                    box.setValidator(new ByteLimit(bytes, &box));
                if (f.kind == FieldKind::Password) box.setEchoMode(QLineEdit::Password);
                if (f.filter == KeyFilter::Code) AttachKeyFilter(box, [](int ch) { return CodeKeyFilter(ch, true); });
                // The filter is given the current text and the selection as well, since whether a
                // key fits depends on what is already there and what it would replace.
                if (f.filter == KeyFilter::Numeric)
                    AttachKeyFilter(box, [&box](int ch) {
                        return NumericKeyFilter(ch, false, true, box.text().toStdString(),
                                                box.selectedText().toStdString());
                    });
                connect(&box, &QLineEdit::textChanged, this, [this] { SetConfirmState(); });
                // textEdited comes only from typing while textChanged also follows setText, so a
                // fill or a clear does not mark the field as touched.
                connect(&box, &QLineEdit::textEdited, this, [this, i] { touched_[i] = true; });
                // Only boxes with a check on leaving are watched; eventFilter relies on this and
                // does not see the others.
                if (f.onLeave != CodeCheck::None) box.installEventFilter(this);
                break;
            }
            case FieldKind::FlagList: {
                auto& combo = *(w.list = &controls_.get<QComboBox>(f.box));
                // A blank item goes first, so index 0 means no choice; clearFields selects it by
                // that index.
                combo.addItem(QString());
                for (const std::string& item : itemsOf(f.items)) combo.addItem(qs(item));
                connect(&combo, &QComboBox::currentIndexChanged, this, [this] { SetConfirmState(); });
                break;
            }
            case FieldKind::Choice:
                w.first = &controls_.get<QRadioButton>(f.box);
                w.second = &controls_.get<QRadioButton>(f.box2);
                // Picking the second option switches the first one off, so listening to the first
                // hears a change in both directions.
                connect(w.first, &QRadioButton::toggled, this, [this] { SetConfirmState(); });
                break;
        }
    }
}

QWidget& CodeNameDialog::FieldWidgets::input() const
{
    if (box) return *box;
    if (list) return *list;
    return *first;
}

const CodeNameDialog::FieldWidgets& CodeNameDialog::widgets(const MasterField& f) const
{
    // The index is worked out from the address, so the argument must be an element of the
    // specification's own table; a copy of a field would not do.
    return widgets_.at(static_cast<std::size_t>(&f - spec_.dialog.fields.data()));
}

QLineEdit& CodeNameDialog::box(std::string_view property) const
{
    // A property held by a list or an option pair has no box and ends in the exception like an
    // unknown one.
    for (const MasterField& f : spec_.dialog.fields)
        if (property == f.property && widgets(f).box) return *widgets(f).box;
    throw std::logic_error("dialog " + objectName().toStdString() + ": no field for " + std::string(property));
}

const MasterField* CodeNameDialog::keyField() const
{
    for (const MasterField& f : spec_.dialog.fields)
        if (f.key) return &f;
    return nullptr;
}

std::string CodeNameDialog::cellOf(const MasterField& f) const
{
    // Trimmed here, so blanks padding a cell do not get into the boxes.
    return Trim(grid().textMatrix(current(), f.column));
}

// The value a field gives the record.
std::string CodeNameDialog::fieldValue(const MasterField& f) const
{
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Password: {
            const std::string text = widgets(f).box->text().toStdString();
            return f.trim ? Trim(text) : text;
        }
        case FieldKind::FlagList:
            return values::ComboCode(widgets(f).list->currentText().toStdString());
        case FieldKind::Choice: {
            const std::vector<std::string> items = itemsOf(f.items);
            // The option buttons show only names; the code comes from the item at the same
            // position in the table.
            return values::ComboCode(items.at(widgets(f).first->isChecked() ? 0 : 1));
        }
    }
    return {};
}

void CodeNameDialog::lockKey(bool locked)
{
    // Uses the text box directly, so a key field must be of kind Text or Password.
    if (const MasterField* k = keyField()) widgets(*k).box->setEnabled(!locked);
}

void CodeNameDialog::fillFromRow()
{
    // Without this, setting the first widget would compare a half-filled dialog with the row. The
    // state is worked out once, after the last field.
    filling_ = true;
    for (std::size_t i = 0; i < spec_.dialog.fields.size(); ++i) {
        const MasterField& f = spec_.dialog.fields[i];
        touched_[i] = false;
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::Password:
                widgets(f).box->setText(qs(cellOf(f)));
                break;
            case FieldKind::FlagList:
                FindComboItem(*widgets(f).list, cellOf(f), true);
                break;
            case FieldKind::Choice: {
                // The first option only for a row that shows its word; any
                // other stored value (and a blank row) shows the second.
                const std::vector<std::string> items = itemsOf(f.items);
                const bool first = cellOf(f) == values::ComboName(items.at(0));
                (first ? widgets(f).first : widgets(f).second)->setChecked(true);
                break;
            }
        }
    }
    filling_ = false;
    // Runs with the handlers live again and before the final comparison, so values the hook puts
    // in are taken into account.
    if (spec_.rules.filled) spec_.rules.filled(*this);
    SetConfirmState();
}

void CodeNameDialog::clearFields()
{
    filling_ = true;
    for (std::size_t i = 0; i < spec_.dialog.fields.size(); ++i) {
        const MasterField& f = spec_.dialog.fields[i];
        touched_[i] = false;
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::Password:
                widgets(f).box->clear();
                break;
            case FieldKind::FlagList:
                widgets(f).list->setCurrentIndex(0);
                break;
            case FieldKind::Choice:
                // A cleared dialog starts on the first option, whereas a blank row read by
                // fillFromRow shows the second.
                widgets(f).first->setChecked(true);
                break;
        }
    }
    filling_ = false;
    // The confirm button is not recomputed here after the hook; write disables it itself once the
    // cleared row is ready.
    if (spec_.rules.filled) spec_.rules.filled(*this);
}

bool CodeNameDialog::IsDataChanged() const
{
    for (const MasterField& f : spec_.dialog.fields) {
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::Password:
                // Untrimmed: a trailing blank typed counts as a change.
                if (widgets(f).box->text().toStdString() != cellOf(f)) return true;
                break;
            case FieldKind::FlagList:
                // Compares codes, since the grid column holds the code and not the text shown in
                // the list.
                if (fieldValue(f) != cellOf(f)) return true;
                break;
            case FieldKind::Choice: {
                const std::vector<std::string> items = itemsOf(f.items);
                // The cell holds the option's name, so it is turned into a code by the same rule
                // that fillFromRow uses. A row just filled therefore counts as unchanged even if
                // its word matches neither option.
                const std::string stored =
                    values::ComboCode(items.at(cellOf(f) == values::ComboName(items.at(0)) ? 0 : 1));
                if (fieldValue(f) != stored) return true;
                break;
            }
        }
    }
    return false;
}

void CodeNameDialog::SetConfirmState()
{
    if (filling_) return;
    confirmButton().setEnabled(IsDataChanged());
}

// Tells whether the caller may go on. For "12a", Number shows the warning and gives false;
// NumberWarned shows the same warning but gives true, so the save continues. Blanks around the
// digits are ignored, while the single-byte check gets the text untrimmed.
bool CodeNameDialog::codeCheck(const MasterField& f, CodeCheck check, const char* message)
{
    const std::string text = widgets(f).box->text().toStdString();
    const bool number = check == CodeCheck::Number || check == CodeCheck::NumberWarned;
    const bool ok = check == CodeCheck::None || (number && plainDigits(Trim(text))) ||
                    (check == CodeCheck::SingleByte && values::IsSingleByte(text));
    if (ok) return true;
    frame::WarningBox(message ? message : number ? kDigitsOnly : kSingleByteOnly);
    // A locked key box cannot take the focus, so it stays where it is.
    if (QLineEdit& box = *widgets(f).box; box.isEnabled()) box.setFocus();
    return check == CodeCheck::NumberWarned;
}

bool CodeNameDialog::checkFields()
{
    // Stops at the first field that fails, so the user gets one refusal at a time, in table order.
    for (const MasterField& f : spec_.dialog.fields) {
        const bool text = f.kind == FieldKind::Text || f.kind == FieldKind::Password;
        QWidget& w = widgets(f).input();
        // Text of blanks only counts as missing; a list fails when the chosen item gives an empty
        // code.
        if (f.required && (text ? Trim(WidgetText(&w)).empty() : fieldValue(f).empty())) {
            frame::ErrorBox(kRequired);
            if (w.isEnabled()) w.setFocus();
            return false;
        }
        if (text && f.onSave != CodeCheck::None && !codeCheck(f, f.onSave, f.onSaveMessage)) return false;
    }
    return true;
}

CodeNameDialog::SaveOutcome CodeNameDialog::write()
{
    if (!checkFields()) return SaveOutcome::FieldRefused;
    // Runs after the checks and before the values are read, so what the hook changes in the
    // widgets still goes into the record.
    if (spec_.rules.saving) spec_.rules.saving(*this);
    MasterRecordPort& record = record_;
    for (std::size_t i = 0; i < spec_.dialog.fields.size(); ++i) {
        const MasterField& f = spec_.dialog.fields[i];
        if (f.kind == FieldKind::Password) {
            // The list never holds a stored password: one not typed over is
            // kept as it is.
            const bool keep = mode_ == EditMode::Modify && !touched_[i];
            // Set in both cases, so a "1" left from an earlier save cannot hold back a newly typed
            // password. In Add mode the password is always handed over, even if it was not typed.
            record.set("KeepPassword", keep ? "1" : "");
            record.set(f.property, keep ? std::string() : fieldValue(f));
            continue;
        }
        record.set(f.property, fieldValue(f));
    }
    const std::int32_t rc = mode_ == EditMode::Add ? record.add() : record.update();
    // An update that found no row saved nothing: the record went meanwhile.
    const bool gone = rc == 1 && mode_ == EditMode::Modify && record.rowsChanged() == 0;
    // An update that returns 1 with no row changed is treated as a refusal too, and the hook is
    // given 0 in place of the 1.
    if (rc < 1 || gone) {
        const MasterField* k = keyField();
        const std::string code = k ? fieldValue(*k) : std::string();
        const std::string message = spec_.rules.refused ? spec_.rules.refused(code, gone ? 0 : rc, mode_) : "";
        if (!message.empty())
            frame::ErrorBox(message);
        else if (gone)
            frame::ErrorBox(kRecordGone);
        // The dialog stays open with its entries, and the focus goes to the key if it can be
        // changed.
        record.clearItemExist();
        if (k && widgets(*k).box->isEnabled()) widgets(*k).box->setFocus();
        return SaveOutcome::RecordRefused;
    }
    if (saved_) saved_();
    // Must come before the grid grows and the fields are cleared: it still needs the current row,
    // the widgets' contents and the touched_ marks.
    writeRow();
    ui::FlexGrid& g = grid();
    // After an add on the blank last row a fresh one is appended and made current: a grid of 5
    // rows grows to 6 and the current row becomes 5, ready for another record.
    if (onNewRow()) {
        g.setRows(g.rows() + 1);
        g.setRow(g.rows() - 1);
        clearFields();
        if (const MasterField* k = keyField(); k && widgets(*k).box->isEnabled())
            widgets(*k).box->setFocus();
    }
    // Worked out after the possible move to the new row. Row 1 is the first below the heading, so
    // nothing lies before it.
    beforeButton().setEnabled(current() > 1);
    // Comes last because clearing and the filled hook can still trigger the change handlers.
    confirmButton().setEnabled(false);
    return SaveOutcome::Saved;
}

// The saved record into the current row, as the record holds it.
void CodeNameDialog::writeRow()
{
    ui::FlexGrid& g = grid();
    const int r = current();
    MasterRecordPort& record = record_;
    for (std::size_t i = 0; i < spec_.dialog.fields.size(); ++i) {
        const MasterField& f = spec_.dialog.fields[i];
        switch (f.kind) {
            case FieldKind::Text:
                g.setCell(r, f.column, record.get(f.property));
                break;
            case FieldKind::Password:
                // The mask of what was typed; an untouched password keeps
                // its mask.
                if (mode_ == EditMode::Add || touched_[i])
                    g.setCell(r, f.column, std::string(platform::vb::Len(fieldValue(f)), '*'));
                break;
            case FieldKind::FlagList: {
                const std::string text = widgets(f).list->currentText().toStdString();
                g.setCell(r, f.column, values::ComboCode(text));
                // A negative textColumn means that the grid has no separate column for the name.
                if (f.textColumn >= 0) g.setCell(r, f.textColumn, values::ComboName(text));
                break;
            }
            case FieldKind::Choice: {
                const std::vector<std::string> items = itemsOf(f.items);
                // Stores the name and not the code, which is why fillFromRow and IsDataChanged
                // compare this column with ComboName.
                g.setCell(r, f.column, values::ComboName(items.at(widgets(f).first->isChecked() ? 0 : 1)));
                break;
            }
        }
    }
}

void CodeNameDialog::focusAfterMove()
{
    const auto& fields = spec_.dialog.fields;
    const MasterField* k = keyField();
    QLineEdit* key = k ? widgets(*k).box : nullptr;
    // On the new row entry starts at the key, provided it can be edited; otherwise the second
    // field of the table is used.
    if (onNewRow() && key && key->isEnabled()) {
        key->setFocus();
        return;
    }
    // With a single field there is no second one to go to, and the focus is left alone.
    if (fields.size() < 2) return;
    QWidget& next = widgets(fields[1]).input();
    if (!next.isEnabled()) return;
    next.setFocus();
    // The whole text is selected so that typing replaces it.
    if (auto* box = qobject_cast<QLineEdit*>(&next)) box->selectAll();
}

bool CodeNameDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing is checked once the dialog is closing, so going away brings up no warning about a
    // half-typed code.
    if (event->type() == QEvent::FocusOut && !closing()) {
        for (const MasterField& f : spec_.dialog.fields) {
            // Fields of other kinds have a null box and cannot match the watched object.
            if (watched != widgets(f).box) continue;
            // An empty box is left to the required check of the save.
            if (!WidgetText(widgets(f).box).empty()) codeCheck(f, f.onLeave, nullptr);
            break;
        }
    }
    // The event is passed on whatever the check said: the result is ignored here, and codeCheck
    // itself warns and puts the focus back.
    return QDialog::eventFilter(watched, event);
}

}  // namespace kit
