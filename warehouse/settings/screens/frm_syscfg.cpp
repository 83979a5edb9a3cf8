/*
 * Builds the system parameter window from the settings catalogue, with a tab for each page and a
 * label and control for the settings placed on it. The catalogue, rows_ and a Values list share
 * one index, which is how a control, its setting and its value find each other. fill() loads held_
 * and shows it; changes in the controls then run MarkSettingChange(), which compares
 * currentValues() with held_ and sets the confirm button. WriteIniFile() saves the current values,
 * shows them again and reloads held_, so that the next comparison starts from the saved state.
 */
#include "warehouse/settings/frm_syscfg.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/screen_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/screen.h"
#include "platform/ui/units.h"

#include <map>
#include <set>
#include <string>

namespace settings {
namespace {

using kit::ControlKind;

constexpr int kBarHeight = 600;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Pnl_Caption", .caption = "システムパラメータ設定", .rect = {60, 60, 3600, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "設定(F5)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 5},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {5040, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "TabArea", .rect = {0, kBarHeight, 19200, 10800}, .anchor = {.right = true, .down = true}},
};
// clang-format on

const kit::Handler<Frm_SysCfg> kHandlers[] = {
    {"SCmd_Confirm", &Frm_SysCfg::SCmd_Confirm_Click},
    {"SCmd_Exit", &Frm_SysCfg::SCmd_Exit_Click},
};

// The chooser button beside each path box, by its index; the backup
// folder has none.
const std::map<std::string, int> kChooserIndex = {
    {"edt_IDesignation", 0}, {"edt_ODesignation", 1},  {"edt_IOperate", 2},      {"edt_OOperate", 3},
    {"edt_IInquiry", 4},     {"edt_OInquiry", 5},      {"edt_Item", 6},          {"edt_SIDesignation", 8},
    {"edt_SODesignation", 9}, {"edt_IOperate_Combi", 10}, {"txt_Dest1", 12},     {"txt_supply1", 13},
    {"edt_product", 14},     {"edt_relation", 15},     {"edt_goods", 16},        {"edt_Combi", 17},
    {"edt_G_OO_Path", 18},   {"edt_G_IO_Path", 19},    {"edt_G_OI_Path", 20},    {"edt_G_II_Path", 21},
    {"edt_GIOperate", 7},    {"edt_GOOperate", 11},
};

// A send mode stands beside the result content it belongs to, so that
// each "送信方式：" says which side it is.
const std::map<std::string, std::string> kBeside = {
    {"Cmb_OinWrMode", "Cmb_OinMode"},
    {"Cmb_OoutWrMode", "Cmb_OOutMode"},
    {"Cmb_GOinWrMode", "Cmb_GOinMode"},
    {"Cmb_GOoutWrMode", "Cmb_GOOutMode"},
};

// Paths and names take the row's width; a list, a number, a time or a
// tick keeps its own.
bool takesTheWidth(const Setting& s)
{
    return s.kind != Kind::Options && s.kind != Kind::Interval && s.kind != Kind::Time && s.kind != Kind::Check;
}

// The control each page's tab puts the focus on; the last three pages
// leave it where it is.
const std::pair<const char*, int> kPageFocus[] = {
    {"cmb_FactWatch", 0}, {"Cmb_Track", 0},   {"cmb_Skip", 0},       {"Cmb_DPItem", 1},     {"edt_ItemMemo", 1},
    {"edt_InputMemo", 1}, {"Cmb_Unit", 0},    {"Cmb_InShow", 1},     {"edt_ItemName", 0},   {"Cmb_Hx7K_Seq", 0},
};

// How a control shows that it has the focus.
enum class Highlight { None, Colour, ColourAndSelect };

// The list controls that take the focus colour; every other list has none.
const std::set<std::string> kColouredLists = {
    "cmb_Watch",     "Cmb_IiPMode",   "Cmb_IoPMode",     "cmb_FactWatch",   "Cmb_OinMode",  "Cmb_OOutMode",
    "Cmb_OinWrMode", "Cmb_OoutWrMode", "Cmb_Track",      "Cmb_CiPMode",     "cmb_Skip",     "Cmb_DPItem",
    "Cmb_Auto",      "Cmb_FACT_method", "Cmb_InShow",    "Cmb_OutShow",     "Cmb_GOinMode", "Cmb_GOOutMode",
    "Cmb_GOinWrMode", "Cmb_GOoutWrMode", "Cmb_GIiPMode", "Cmb_GIoPMode",
};

// Lists are settled first, by the table above. Of the rest, ticks and times show nothing, the
// backup path gets the colour without selection, two named boxes get neither, and the remaining
// text boxes get both.
Highlight highlightOf(const Setting& s)
{
    if (s.kind == Kind::Options) return kColouredLists.count(s.control) ? Highlight::Colour : Highlight::None;
    if (s.kind == Kind::Check || s.kind == Kind::Time) return Highlight::None;
    if (s.control == "Txt_BackPath") return Highlight::Colour;
    if (s.control == "edt_FactWatchTimer_Combi" || s.control == "edt_IOperate_Combi") return Highlight::None;
    return Highlight::ColourAndSelect;
}

// The focus colour while the control has the focus, the window colour
// after; a box of the first kind also has its whole text selected, so that
// the first typed character replaces it.
class FocusColour : public QObject {
public:
    // The control is made the parent, so Qt deletes the filter along with it and the caller need
    // not keep the pointer.
    FocusColour(QWidget& control, bool select) : QObject(&control), select_(select) { control.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Holds because the constructor installs the filter on a QWidget.
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
        const bool in = event->type() == QEvent::FocusIn;
        // Works on a copy of the control's own palette, so the colours other than the base stay as
        // they were.
        QPalette p = w->palette();
        p.setColor(QPalette::Base, platform::ui::toQColor(in ? platform::ui::kFocusColor : platform::ui::kWindowBackground));
        w->setPalette(p);
        if (in && select_)
            if (auto* box = qobject_cast<QLineEdit*>(w)) {
                box->selectAll();
                // A click places the caret after the focus came; select once it has.
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
            }
        // Returning false passes the event on; the control still has to handle its own focus
        // change.
        return false;
    }

private:
    bool select_;
};

// The three interval boxes with the digits-only key filter.
bool digitsFiltered(const Setting& s)
{
    return s.key == "WATCHTIMER" || s.key == "FACTWATCHTIMER" || s.key == "TIMER";
}

std::string controlName(const Setting& s)
{
    // Index 0 gives the bare name, other indexes are appended: index 2 of "Cmb_DPItem" gives
    // "Cmb_DPItem(2)".
    return s.index ? s.control + "(" + std::to_string(s.index) + ")" : s.control;
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

// rows_ gets its full size here, because buildPages() writes to it by catalogue index. The
// controls have to exist before fill() gives them values.
Frm_SysCfg::Frm_SysCfg(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "システムパラメータ設定", context, parent),
      confirm_(buildControls(kControls).get<QPushButton>("SCmd_Confirm")),
      rows_(Catalogue().size())
{
    bindHandlers<Frm_SysCfg>(kHandlers);
    setUnsavedGuard(&confirm_, [this] { return WriteIniFile(); });
    buildPages();
    fill();
    // Opens on the second tab. A switch by code does not raise tabBarClicked, so pageChanged()
    // does not run and the focus is not moved.
    tabs_->setCurrentIndex(1);
}

Frm_SysCfg::~Frm_SysCfg() = default;

// Lays out the tabs. A page goes through the whole catalogue and picks its own settings, so they
// appear in catalogue order; a setting whose page has no tab gets no control, and its entry in
// rows_ stays empty.
void Frm_SysCfg::buildPages()
{
    auto* area = &controls().get<QWidget>("TabArea");
    auto* layout = new QVBoxLayout(area);
    tabs_ = new QTabWidget(area);
    tabs_->setObjectName("STab");
    layout->addWidget(tabs_);
    const auto& c = Catalogue();
    for (std::size_t p = 0; p < PageCaptions().size(); ++p) {
        auto* page = new QWidget;
        auto* pageGrid = new QGridLayout(page);
        // Both maps start empty for each page, so a frame name used on two pages gives two
        // separate boxes.
        std::map<std::string, QGridLayout*> frames;
        std::map<std::string, QHBoxLayout*> cells;  // the control's row, by control
        int pageRow = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Setting& s = c[i];
            if (s.page != static_cast<int>(p)) continue;
            QGridLayout* grid = pageGrid;
            if (!s.frame.empty()) {
                auto it = frames.find(s.frame);
                if (it == frames.end()) {
                    auto* box = new QGroupBox(q(s.frame), page);
                    // The frame spans the three columns of the page: label, control and chooser
                    // button.
                    pageGrid->addWidget(box, pageRow++, 0, 1, 3);
                    it = frames.emplace(s.frame, new QGridLayout(box)).first;
                }
                grid = it->second;
            }
            auto* label = new QLabel(q(s.caption), page);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rows_[i].label = label;
            QWidget* control = makeControl(i, page);
            // The partner must stand earlier in the catalogue and on the same page. If it has not
            // been laid out yet, the setting falls through and gets a row of its own.
            if (auto partner = kBeside.find(s.control); partner != kBeside.end() && cells.count(partner->second)) {
                QHBoxLayout* cell = cells.at(partner->second);
                // Inserting at count() - 1 goes before the closing stretch. A cell of list and
                // stretch becomes list, label, control, stretch, so the second label stays next to
                // the first control.
                cell->insertWidget(cell->count() - 1, label);
                cell->insertWidget(cell->count() - 1, control);
                // A hidden control is still made and kept in rows_, so its value takes part in the
                // comparison and the save.
                if (s.hidden) {
                    label->hide();
                    control->hide();
                }
                continue;
            }
            const int r = grid->rowCount();
            grid->addWidget(label, r, 0);
            auto* cell = new QHBoxLayout;
            cell->setContentsMargins(0, 0, 0, 0);
            // A wide control takes the stretch itself. The others get an empty stretch after them,
            // which holds them at their own size on the left.
            cell->addWidget(control, takesTheWidth(s) ? 1 : 0);
            if (!takesTheWidth(s)) cell->addStretch(1);
            grid->addLayout(cell, r, 1);
            cells[s.control] = cell;
            if (s.kind == Kind::Interval) {
                auto* minutes = new QLabel("分", page);
                // This label is not kept in rows_, so it has to be hidden here along with its
                // setting.
                cell->insertWidget(cell->count() - 1, minutes);
                if (s.hidden) minutes->hide();
            }
            // Needs a text box as well as a number in the table, because choosePath() writes into
            // the row's edit without testing it.
            if (rows_[i].edit && kChooserIndex.count(s.control)) {
                auto* chooser = new QPushButton("参照...", page);
                // The name carries the table's number, not the catalogue index: the button for
                // "edt_OOperate" is "cmd_Path(3)". The click passes the catalogue index i,
                // captured by value.
                chooser->setObjectName(q("cmd_Path(" + std::to_string(kChooserIndex.at(s.control)) + ")"));
                connect(chooser, &QPushButton::clicked, this, [this, i] { choosePath(i); });
                grid->addWidget(chooser, r, 2);
                if (s.hidden) {
                    chooser->setEnabled(false);
                    chooser->hide();
                }
            }
            if (s.hidden) {
                label->hide();
                control->hide();
            }
            if (grid == pageGrid) ++pageRow;
        }
        // The row after the last one takes the spare height, which keeps the settings together at
        // the top of the page.
        pageGrid->setRowStretch(pageGrid->rowCount(), 1);
        pageGrid->setColumnStretch(1, 1);
        tabs_->addTab(page, q(PageCaptions()[p]));
    }
    // tabBarClicked reports the user's clicks and not setCurrentIndex(), so the page switches in
    // focusRow() and pageChanged() do not call back into pageChanged().
    connect(tabs_, &QTabWidget::tabBarClicked, this, &Frm_SysCfg::pageChanged);
}

// Makes the control for one setting and stores it in the one pointer of RowControls that fits its
// kind. The other methods tell the kind of a row by which pointer is set. The change signals are
// connected here, before fill() runs.
QWidget* Frm_SysCfg::makeControl(std::size_t row, QWidget* parent)
{
    const Setting& s = Catalogue()[row];
    RowControls& rc = rows_[row];
    QWidget* w = nullptr;
    switch (s.kind) {
        case Kind::Options: {
            rc.combo = new QComboBox(parent);
            rc.combo->setEditable(s.editable);
            // A choice from the list, or the program setting the position.
            connect(rc.combo, &QComboBox::currentIndexChanged, this, [this] { MarkSettingChange(); });
            w = rc.combo;
            break;
        }
        case Kind::Check:
            rc.check = new QCheckBox(parent);
            connect(rc.check, &QCheckBox::toggled, this, [this] { MarkSettingChange(); });
            w = rc.check;
            break;
        case Kind::Time:
            rc.time = new QTimeEdit(parent);
            rc.time->setDisplayFormat("HH:mm");
            platform::ui::selectPartOnClick(*rc.time);
            connect(rc.time, &QTimeEdit::timeChanged, this, [this] { MarkSettingChange(); });
            w = rc.time;
            break;
        // The kinds not named above, such as paths, names and intervals, are edited as plain text.
        default: {
            rc.edit = new QLineEdit(parent);
            // A length of 0 means that none is given, and Qt's own limit stays; setting 0 would
            // block typing altogether.
            if (s.maxLength > 0) rc.edit->setMaxLength(s.maxLength);
            if (digitsFiltered(s))
                // The polling interval takes a fraction of a minute (0.5).
                kit::AttachKeyFilter(*rc.edit, [box = rc.edit, decimals = s.key == "TIMER"](int ch) {
                    return kit::NumericKeyFilter(ch, decimals, true, box->text().toStdString(),
                                                 box->selectedText().toStdString());
                });
            connect(rc.edit, &QLineEdit::textChanged, this, [this] { MarkSettingChange(); });
            w = rc.edit;
            break;
        }
    }
    w->setObjectName(q(controlName(s)));
    // No pointer is kept, since the filter belongs to the control it is given.
    if (const Highlight h = highlightOf(s); h != Highlight::None) new FocusColour(*w, h == Highlight::ColourAndSelect);
    return w;
}

void Frm_SysCfg::fill()
{
    frame::Program& p = frame::program();
    // Loaded before the controls are set, because each change signal below compares the screen
    // with held_.
    held_ = HeldValues::load(p.settings, p.paths.settingsFile);
    const auto& c = Catalogue();
    // Every assignment runs the change check, as an edit does, so that the
    // mark after opening is the filled screen's.
    for (std::size_t i = 0; i < c.size(); ++i) {
        // A setting of this sort gets no value here, and its control stays as it was built.
        if (c[i].held == Held::Kept) continue;
        const Shown shown = ShownValue(i, held_);
        RowControls& rc = rows_[i];
        if (rc.combo) {
            // Clearing and refilling can change the position several times and so run the check on
            // a half-filled list; the call after the loop gives the final result.
            rc.combo->clear();
            for (const std::string& option : shown.options) rc.combo->addItem(q(option));
            rc.combo->setCurrentIndex(shown.selected);
        } else if (rc.check) {
            // Text other than "1", the empty text included, leaves the box without a tick.
            rc.check->setChecked(shown.text == "1");
        } else if (rc.time) {
            // Text that does not read as HH:mm gives an invalid QTime, which the editor ignores,
            // so it keeps the time it had.
            rc.time->setTime(QTime::fromString(q(shown.text), "HH:mm"));
        } else if (rc.edit) {
            rc.edit->setText(q(shown.text));
        }
    }
    // Needed even though the signals run the same check: a control given the value it already
    // shows sends no signal.
    MarkSettingChange();
}

// Reads the screen in catalogue order, hidden settings included. A list gives its text, not its
// position, and a row without a control leaves its entry as constructed.
Values Frm_SysCfg::currentValues() const
{
    Values v(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const RowControls& rc = rows_[i];
        if (rc.combo)
            v[i] = rc.combo->currentText().toStdString();
        else if (rc.check)
            v[i] = rc.check->isChecked() ? "1" : "0";
        else if (rc.time)
            v[i] = rc.time->time().toString("HH:mm").toStdString();
        else if (rc.edit)
            v[i] = rc.edit->text().toStdString();
    }
    return v;
}

// Puts the values back after a save, in text boxes alone. Boxes that already show their value are
// skipped, which leaves their caret and selection alone. The signals are blocked because held_ is
// still the state before the save at this point.
void Frm_SysCfg::showValues(const Values& values)
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        RowControls& rc = rows_[i];
        if (!rc.edit || rc.edit->text().toStdString() == values[i]) continue;
        const QSignalBlocker quiet(rc.edit);
        rc.edit->setText(q(values[i]));
    }
}

void Frm_SysCfg::MarkSettingChange()
{
    if (rows_.empty()) return;
    Values v = currentValues();
    const Check check = IsSettingChanged(v, held_);
    // step6Locked has three states: absent leaves the list as it is, true forces its first choice
    // and disables it, false enables it again.
    if (check.step6Locked) {
        // Looked up once, at the first use. The catalogue has to contain this control as a list,
        // since rows_[step6].combo is used without a test.
        static const std::size_t step6 = IndexOfControl("Cmb_DPItem", 6);
        QComboBox* six = rows_[step6].combo;
        if (*check.step6Locked && six->currentIndex() != 0) {
            // Setting the choice it already shows would raise no check; a
            // forced one must not start another.
            const QSignalBlocker quiet(six);
            six->setCurrentIndex(0);
        }
        six->setEnabled(!*check.step6Locked);
    }
    confirm_.setEnabled(check.changed);
}

// Saves the screen and returns true on success alone. Both error paths return before held_ is
// replaced, so the edits still count as changes.
bool Frm_SysCfg::WriteIniFile()
{
    // Read before the writer is created, so a lost database connection stops the save with nothing
    // written. The test is for a list that could not be read, which is not the same as an empty
    // one.
    const auto warehouses = WarehouseNumbers();
    if (!warehouses) {
        frame::ErrorBox("倉庫の一覧を読めないので、設定を保存できません。\nデータベースへの接続を確かめてください。");
        return false;
    }
    Values v = currentValues();
    StoreWriter writer(frame::program().paths.settingsFile);
    // v is passed on to showValues() afterwards, so the text boxes end up showing the values as
    // they stand after the save.
    const SaveResult result = SaveSettings(v, held_, *warehouses, writer);
    if (!result.saved) {
        frame::ErrorBox(result.error);
        // npos means that the error belongs to no single setting. Otherwise the focus goes to the
        // setting once the message box is closed.
        if (result.errorRow != npos) focusRow(result.errorRow);
        return false;
    }
    showValues(v);
    frame::Program& p = frame::program();
    held_ = ReloadSavedSettings(p.settings, p.paths.settingsFile);
    // Runs against the reloaded held_ and also sets the sixth list's lock again. The button is
    // then switched off in either case, as the save has just succeeded.
    MarkSettingChange();
    confirm_.setEnabled(false);
    if (DeletesWithHistoryOff(v)) frame::InfoBox(kHistoryKeptOnDelete);
    return true;
}

void Frm_SysCfg::SCmd_Confirm_Click()
{
    if (!confirm_.isEnabled()) return;
    // The menus are refreshed only after a successful save, since a refused one leaves the
    // captions as they were.
    if (!WriteIniFile()) return;
    // The main window's menus show changed field captions at once.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Frm_sys") kit::FormLayout(*w);
}

void Frm_SysCfg::SCmd_Exit_Click()
{
    close();
}

void Frm_SysCfg::choosePath(std::size_t row)
{
    using namespace std::string_view_literals;
    // The filter text contains null characters as separators. The sv suffix keeps its full length,
    // where a plain C string would end at the first null.
    const std::string chosen = kit::ChooseOpenFile(this, "c:\\", "CSV File (*.CSV)\0*.CSV\0"sv, "Open CSV");
    // An empty result leaves the path in the box unchanged.
    if (chosen.empty()) return;
    rows_[row].edit->setText(q(chosen));
    MarkSettingChange();
}

// Brings a setting's page to the front and puts the focus on its control. Settings without a page
// or hidden ones are passed over, as they have nothing visible to focus.
void Frm_SysCfg::focusRow(std::size_t row)
{
    const Setting& s = Catalogue()[row];
    if (s.page < 0 || s.hidden) return;
    // The page has to be current first, because a control on a tab in the background is not
    // visible and cannot take the focus yet.
    tabs_->setCurrentIndex(s.page);
    const RowControls& rc = rows_[row];
    // Picks the pointer that makeControl() set; the time editor is what remains when the other
    // three are null, and the test below covers a row without a control.
    QWidget* w = rc.combo ? static_cast<QWidget*>(rc.combo)
                          : rc.edit ? static_cast<QWidget*>(rc.edit)
                                    : rc.check ? static_cast<QWidget*>(rc.check) : static_cast<QWidget*>(rc.time);
    if (w) w->setFocus();
}

void Frm_SysCfg::pageChanged(int page)
{
    // Qt reports -1 for a click beside the tabs. The table has ten entries, so clicks on page 10
    // and later leave the focus alone.
    if (page < 0 || page >= static_cast<int>(std::size(kPageFocus))) return;
    // Done here as well as in focusRow(), which returns early for a hidden setting and would leave
    // the page unchanged.
    tabs_->setCurrentIndex(page);
    const std::size_t row = IndexOfControl(kPageFocus[page].first, kPageFocus[page].second);
    if (row != npos) focusRow(row);
}

}  // namespace settings
