#include "warehouse/kit/inquiry_screen_edits.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/grid.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace kit {

using platform::ui::FlexGrid;

template <class Base>
InquiryEdits<Base>::~InquiryEdits() = default;

template <class Base>
void InquiryEdits<Base>::bindLineGroups(LotRows::Columns columns, LotRows::LotsOf lots, LotRows::RowBuilder build,
                                        LotRows::SameGroup same)
{
    FlexGrid& g = *this->grid();
    groups_ = std::make_unique<LotRows>(g, columns, std::move(lots), std::move(build));
    if (same) groups_->groupBy(std::move(same));
    markCol_ = columns.mark;
    QObject::connect(&g, &FlexGrid::cellClicked, this, [this](int row, int) {
        if (groupsShown()) toggleLine(row, false, std::nullopt);
    });
}

template <class Base>
int InquiryEdits<Base>::lineHeadRow(int row) const
{
    return groups_ ? groups_->GroupHeadRow(row) : -1;
}

template <class Base>
bool InquiryEdits<Base>::isLineHead(int row) const
{
    return groups_ && groups_->IsGroupHead(row);
}

template <class Base>
void InquiryEdits<Base>::toggleLine(int row, bool forced, std::optional<bool> only)
{
    const FlexGrid& g = *this->grid();
    if (!groups_ || row < 1 || row >= g.rows() || !(forced || g.mouseCol() == markCol_)) return;
    closeEditors();
    groups_->toggle(row, only);
}

template <class Base>
void InquiryEdits<Base>::toggleCurrentLine()
{
    const int head = lineHeadRow(this->grid()->row());
    if (head < 1) return;
    this->grid()->setRow(head);
    toggleLine(head, true, std::nullopt);
}

template <class Base>
void InquiryEdits<Base>::toggleAllLines(bool& opens, const std::function<void()>& beforeOpening)
{
    closeEditors();
    if (groups_) groups_->toggleAll(this, opens, beforeOpening);
    // The progress window took the keyboard while it was up.
    this->activateWindow();
    this->grid()->setFocus();
}

template <class Base>
CellEditors& InquiryEdits<Base>::bindEditors(CellEditors::Hooks hooks, EditorKeys keys)
{
    keys_ = keys;
    hooks.ended = [this, ended = std::move(hooks.ended)](const CellEdit& edit) {
        if (ended) ended(edit);
        EditRow = EditCol = 0;
    };
    FlexGrid& g = *this->grid();
    editors_ = std::make_unique<CellEditors>(g, std::move(hooks));
    QObject::connect(&g, &FlexGrid::dblClick, this, [this] { openByUser(); });
    if (keys.scrollDrops) QObject::connect(&g, &FlexGrid::afterScroll, this, [this] { closeEditors(); });
    g.installEventFilter(this);
    return *editors_;
}

template <class Base>
void InquiryEdits<Base>::closeEditors()
{
    if (editors_) editors_->closeAll();
    EditRow = EditCol = 0;
}

template <class Base>
bool InquiryEdits<Base>::markLineChanged(int row, int colour)
{
    const int head = lineHeadRow(row);
    if (head < 1) return false;
    MarkGridRow(*this->grid(), head, 2);
    for (int r : {head, row}) ColorGridRowByStatus(*this->grid(), r, colour);
    return true;
}

template <class Base>
void InquiryEdits<Base>::bindSave(QPushButton& save, std::function<bool()> doSave, bool searchesAgain)
{
    save_ = &save;
    doSave_ = std::move(doSave);
    searchesAgain_ = searchesAgain;
    this->setUnsavedGuard(save_, doSave_);
}

template <class Base>
bool InquiryEdits<Base>::settleBeforeSearch()
{
    closeEditors();
    if (!save_ || !doSave_) return true;
    if (!searchesAgain_) return this->settleUnsaved(*save_, doSave_);
    return this->settleUnsaved(*save_, [this] {
        doSave_();
        return false;
    });
}

template <class Base>
bool InquiryEdits<Base>::eventFilter(QObject* watched, QEvent* event)
{
    if (editors_ && watched == this->grid() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() != Qt::ShiftModifier &&
            (keys_.spaceCol < 0 || this->grid()->col() == keys_.spaceCol)) {
            openByUser();
            return true;
        }
    }
    return Base::eventFilter(watched, event);
}

template <class Base>
void InquiryEdits<Base>::closeEvent(QCloseEvent* event)
{
    closeEditors();
    Base::closeEvent(event);
}

template <class Base>
bool InquiryEdits<Base>::settleForExit()
{
    closeEditors();
    return Base::settleForExit();
}

template class InquiryEdits<GridScreen>;
template class InquiryEdits<InquiryScreen>;

}  // namespace kit
