/*
 * Lets the user choose which fields are sent for each kind of transmission, and in what order, by
 * moving them between a list of available and a list of sent fields. The widgets hold no state of
 * their own: each move goes to settings_, and both lists are then rebuilt from it. List items
 * carry their position among the kind's candidates, which is how a selection is translated back
 * for settings_. The save button follows settings_.unsaved(), and both ways of leaving the window
 * ask first while that is true.
 */
#include "tessary/frm_ht_set.h"

#include <platform/ui/message.h>
#include <platform/ui/screen.h>
#include <platform/ui/units.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace tessary {

namespace {

constexpr const char* kTitle = "【HTの送信設定】-V2.1";
constexpr const char* kReadError = "iniファイルの設定した内容が誤りあり。";
constexpr const char* kReadErrorTitle = "設定エラー";
constexpr const char* kUnsaved = "設定内容が保存されていません。\r保存しますか？";
constexpr const char* kUnsavedTitle = "設定保存";
// %1 is filled with maxSendFields() when the box is shown, so the text follows the limit.
constexpr const char* kListFull = "HTへ送信できる項目は%1項目までです。\r入りきらない項目は追加しませんでした。";
constexpr const char* kSaveFailed = "設定を保存できませんでした。\rKSB.iniに書き込めるか確かめてください。";

// Places in twips, as the window's layout gives them.
struct Place {
    int left, top, width, height;
    // Left, top, width and height are converted one by one; the result is relative to the parent
    // widget, not to the window.
    QRect pixels() const
    {
        using platform::ui::pixelsFromTwips;
        return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width), pixelsFromTwips(height)};
    }
};

// The window's controls: name, caption and place, in the order they are
// made (later ones lie over earlier ones).
struct ControlRow {
    const char* name;
    const char* caption;
    Place place;
};
constexpr ControlRow kSSPanel2{"SSPanel2", "HTの送信設定", {120, 120, 8160, 540}};
constexpr ControlRow kSSPanel1{"SSPanel1", "", {120, 780, 8160, 5040}};
constexpr ControlRow kComboType{"ComboType", "", {360, 960, 3000, 330}};
constexpr ControlRow kLabel1{"Label1", "選択可能な項目", {360, 1440, 3000, 240}};
constexpr ControlRow kListSrc{"List_Src", "", {360, 1710, 3000, 3870}};
constexpr ControlRow kSCmdIn{"SCmd_In", ">>", {3570, 2580, 900, 450}};
constexpr ControlRow kSCmdOut{"SCmd_Out", "<<", {3570, 3300, 900, 450}};
constexpr ControlRow kLabel2{"Label2", "HTへ送信する項目", {4680, 1440, 3000, 240}};
constexpr ControlRow kListDst{"List_Dst", "", {4680, 1710, 3000, 3870}};
constexpr ControlRow kBtnContainer{"BtnContainer", "", {7770, 2580, 420, 1170}};
// The arrow buttons are children of BtnContainer, so their places count from its corner: 7770 + 30
// puts this one 7800 twips from the window's left edge.
constexpr ControlRow kBtnUp{"Btn_Up", "", {30, 30, 360, 540}};
constexpr ControlRow kBtnDown{"Btn_Down", "", {30, 600, 360, 540}};
constexpr ControlRow kSCmdSave{"SCmd_Save", "保存(F1)", {5160, 5940, 1500, 450}};
constexpr ControlRow kSCmdExit{"SCmd_Exit", "終了(F12)", {6780, 5940, 1500, 450}};
constexpr Place kWindow{0, 0, 8400, 6600};

// Creates one control from its row. The parent owns the widget, so nothing here has to be deleted
// by hand.
template <class T>
T* make(QWidget* parent, const ControlRow& row)
{
    auto* w = new T(parent);
    w->setObjectName(row.name);
    w->setGeometry(row.place.pixels());
    // Decided at compile time: labels and buttons have setText, while frames, lists and the combo
    // box do not and their caption stays unused.
    if constexpr (requires { w->setText(QString()); }) w->setText(QString::fromUtf8(row.caption));
    return w;
}

// A 3-D panel: a raised frame.
template <class Frame>
Frame* panel(Frame* frame)
{
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    return frame;
}

// Only the Yes/No/Cancel box names a button for its close box, Cancel, so closing that question
// means staying in the window. The plain OK box leaves it unset.
platform::ui::Button ask(const char* title, const QString& text, platform::ui::Icon icon,
                         platform::ui::Buttons buttons = platform::ui::Buttons::Ok,
                         platform::ui::Button byDefault = platform::ui::Button::Ok)
{
    return platform::ui::showMessage({.title = title,
                                      .text = text.toStdString(),
                                      .icon = icon,
                                      .buttons = buttons,
                                      .defaultButton = byDefault,
                                      .closeButton = buttons == platform::ui::Buttons::YesNoCancel
                                                         ? std::optional(platform::ui::Button::Cancel)
                                                         : std::nullopt});
}

// Each position must be a valid index into candidates. The item adds itself to the list, which
// then owns it.
void fill(QListWidget& list, const std::vector<int>& positions, std::span<const FieldCandidate> candidates)
{
    for (int p : positions) {
        auto* item = new QListWidgetItem(QString::fromUtf8(candidates[std::size_t(p)].caption), &list);
        // A row number is no use for finding the field, since each list shows only part of the
        // candidates; selectedPositions reads this value back.
        item->setData(Qt::UserRole, p);
    }
}

// The remembered index, or the last item when the list is now shorter.
void restore(QListWidget& list, int index)
{
    // A current row of -1 means that nothing was current, and it stays so. Otherwise index 4 in a
    // list that now has 3 items becomes row 2.
    if (list.count() == 0 || index < 0) return;
    list.setCurrentRow(std::min(index, list.count() - 1));
}

}  // namespace

Frm_HT_Set::Frm_HT_Set(std::string settingsFile, QWidget* parent) : QWidget(parent), settings_(std::move(settingsFile))
{
    setObjectName("Frm_HT_Set");
    setWindowTitle(QString::fromUtf8(kTitle));
    setFixedSize(kWindow.pixels().size());

    SSPanel2 = make<QLabel>(this, kSSPanel2);
    panel(SSPanel2)->setAlignment(Qt::AlignCenter);
    QFont title = SSPanel2->font();
    title.setPointSizeF(14);
    title.setBold(true);
    SSPanel2->setFont(title);
    // The panel is a sibling of the controls shown on it, not their parent, so it has to be made
    // before them or it would cover them.
    SSPanel1 = panel(make<QFrame>(this, kSSPanel1));
    ComboType = make<QComboBox>(this, kComboType);
    Label1 = make<QLabel>(this, kLabel1);
    List_Src = make<QListWidget>(this, kListSrc);
    SCmd_In = make<QPushButton>(this, kSCmdIn);
    SCmd_Out = make<QPushButton>(this, kSCmdOut);
    Label2 = make<QLabel>(this, kLabel2);
    List_Dst = make<QListWidget>(this, kListDst);
    BtnContainer = make<QFrame>(this, kBtnContainer);
    Btn_Up = make<QToolButton>(BtnContainer, kBtnUp);
    Btn_Down = make<QToolButton>(BtnContainer, kBtnDown);
    SCmd_Save = make<QPushButton>(this, kSCmdSave);
    SCmd_Exit = make<QPushButton>(this, kSCmdExit);
    Btn_Up->setArrowType(Qt::UpArrow);
    Btn_Down->setArrowType(Qt::DownArrow);
    // Several fields can be moved in or out at once; the up and down buttons therefore check that
    // exactly one is selected.
    for (QListWidget* list : {List_Src, List_Dst}) list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    connect(SCmd_In, &QPushButton::clicked, this, &Frm_HT_Set::SCmd_In_Click);
    connect(SCmd_Out, &QPushButton::clicked, this, &Frm_HT_Set::SCmd_Out_Click);
    connect(Btn_Up, &QToolButton::clicked, this, &Frm_HT_Set::Btn_Up_Click);
    connect(Btn_Down, &QToolButton::clicked, this, &Frm_HT_Set::Btn_Down_Click);
    connect(SCmd_Save, &QPushButton::clicked, this, &Frm_HT_Set::SCmd_Save_Click);
    connect(SCmd_Exit, &QPushButton::clicked, this, &Frm_HT_Set::SCmd_Exit_Click);

    // Nothing has been changed yet, so there is nothing to save. The loop below calls load() once
    // and uses the size of its result as the number of boxes.
    SCmd_Save->setEnabled(false);
    // One box for each list that was cut.
    for (std::size_t n = settings_.load().size(); n > 0; --n)
        ask(kReadErrorTitle, QString::fromUtf8(kReadError), platform::ui::Icon::Critical);
    // Adding the first item already makes it current. The signal is connected only after this
    // loop, so the lists are not rebuilt while the combo box is being filled.
    for (const SendKind& k : SendKinds()) ComboType->addItem(QString::fromUtf8(k.caption));
    connect(ComboType, &QComboBox::currentIndexChanged, this, &Frm_HT_Set::ComboType_Click);
    ComboType->setCurrentIndex(0);
    // The index is already 0 at this point, so setting it again sends no signal and the lists need
    // this direct call for their first content.
    ShowSrcDstSol();
    platform::ui::centerOnScreen(this);
}

int Frm_HT_Set::kind() const
{
    // An empty combo box reports -1; the result is used as an index, so it is raised to 0.
    return std::max(ComboType->currentIndex(), 0);
}

void Frm_HT_Set::ComboType_Click()
{
    ShowSrcDstSol();
}

void Frm_HT_Set::ShowSrcDstSol()
{
    // Both rows are read before clear(), which resets them to -1.
    const int src = List_Src->currentRow(), dst = List_Dst->currentRow();
    List_Src->clear();
    List_Dst->clear();
    const SendKind& k = SendKinds()[std::size_t(kind())];
    const KindView view = ShowKind(settings_.list(kind()), k.candidates);
    fill(*List_Src, view.available, k.candidates);
    fill(*List_Dst, view.sent, k.candidates);
    restore(*List_Src, src);
    restore(*List_Dst, dst);
}

// Goes through the rows from top to bottom, so the positions come in the order shown, not in the
// order the user clicked them.
std::vector<int> Frm_HT_Set::selectedPositions(const QListWidget& list)
{
    std::vector<int> positions;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->isSelected()) positions.push_back(list.item(row)->data(Qt::UserRole).toInt());
    return positions;
}

// Runs after each change to settings_; the button is set from unsaved() rather than simply
// switched on, so settings_ alone decides what counts as a change.
void Frm_HT_Set::moved()
{
    SCmd_Save->setEnabled(settings_.unsaved());
    ShowSrcDstSol();
}

void Frm_HT_Set::SCmd_In_Click()
{
    const std::vector<int> chosen = selectedPositions(*List_Src);
    if (chosen.empty()) return;
    // Fields that no longer fit are counted, not moved. The lists are refreshed before the box
    // opens, so the user already sees which ones were accepted.
    const std::size_t refused = settings_.moveIn(kind(), chosen);
    moved();
    if (refused > 0) ask(kTitle, QString::fromUtf8(kListFull).arg(maxSendFields()), platform::ui::Icon::Exclamation);
}

void Frm_HT_Set::SCmd_Out_Click()
{
    const std::vector<int> chosen = selectedPositions(*List_Dst);
    if (chosen.empty()) return;
    settings_.moveOut(kind(), chosen);
    moved();
}

// A row in List_Dst is also the index in the stored list, because fill() adds the fields in the
// order of the view, so it is passed on directly. The first row cannot move up.
void Frm_HT_Set::Btn_Up_Click()
{
    const int row = List_Dst->currentRow();
    if (List_Dst->selectedItems().size() != 1 || row <= 0) return;
    if (!settings_.moveUp(kind(), std::size_t(row))) return;
    moved();
    // The rebuild makes the old row current again, and that row now holds the neighbour. Moving
    // the selection along, from row 2 to row 1 for example, lets repeated clicks carry the same
    // field further.
    List_Dst->clearSelection();
    List_Dst->setCurrentRow(row - 1);
}

void Frm_HT_Set::Btn_Down_Click()
{
    const int row = List_Dst->currentRow();
    // The last row has nothing below it: with 3 items, row 2 gives 2 + 1 >= 3 and nothing happens.
    if (List_Dst->selectedItems().size() != 1 || row < 0 || row + 1 >= List_Dst->count()) return;
    if (!settings_.moveDown(kind(), std::size_t(row))) return;
    moved();
    List_Dst->clearSelection();
    List_Dst->setCurrentRow(row + 1);
}

// The result tells mayEnd() whether the window may close; the button is set again from unsaved()
// whether or not the save worked.
bool Frm_HT_Set::save()
{
    const bool ok = settings_.save();
    SCmd_Save->setEnabled(settings_.unsaved());
    if (!ok) ask(kTitle, QString::fromUtf8(kSaveFailed), platform::ui::Icon::Critical);
    return ok;
}

void Frm_HT_Set::SCmd_Save_Click()
{
    save();
}

// True when the window may close: nothing is unsaved, the user gives the changes up, or they have
// just been saved.
bool Frm_HT_Set::mayEnd()
{
    if (!settings_.unsaved()) return true;
    using platform::ui::Button;
    switch (ask(kUnsavedTitle, QString::fromUtf8(kUnsaved), platform::ui::Icon::Question,
                platform::ui::Buttons::YesNoCancel, Button::Yes)) {
        case Button::Yes:
            // A failed save returns false, so the window stays open and the changes are still
            // there for another try.
            return save();
        case Button::No:
            return true;
        // Cancel, which is also the answer when the question is closed, keeps the window open.
        default:
            return false;
    }
}

void Frm_HT_Set::SCmd_Exit_Click()
{
    if (!mayEnd()) return;
    // Set before close(), which calls closeEvent(): after the answer No the changes are still
    // unsaved, and without the flag the question would come a second time.
    ending_ = true;
    close();
}

// The close box asks as the exit button does: a move is never lost
// without the question.
void Frm_HT_Set::closeEvent(QCloseEvent* event)
{
    if (ending_ || mayEnd()) {
        event->accept();
        return;
    }
    event->ignore();
}

}  // namespace tessary
