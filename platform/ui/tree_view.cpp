// The numbered tree control: the widget's items kept in the order they
// were added, by key, and by their number.
#include "platform/ui/tree_view.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace platform::ui {
namespace {

// The item itself carries key, image number and tag under roles that Qt leaves to the application.
// The key is also in byKey_, so the two must change together.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;

std::string keyOf(const QTreeWidgetItem* item)
{
    return item->data(0, kKeyRole).toString().toStdString();
}

// Collects the item and all its descendants, a parent before its children.
void gather(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& into)
{
    into.push_back(item);
    for (int i = 0; i < item->childCount(); ++i) gather(item->child(i), into);
}

}  // namespace

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // With one item selected at most, a drag has a single key to carry.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // For a move, Qt would take the dragged row out of the tree after the drop; a copy leaves it.
    setDefaultDropAction(Qt::CopyAction);
}

TreeView::~TreeView() = default;

// Does not touch nodes already in the tree: add() picks the icon once, so the pictures must be set
// before the nodes that show them are added.
void TreeView::setImages(std::vector<QIcon> images)
{
    images_ = std::move(images);
}

// Pictures count from 1: with two in the list, image 2 is images_[1], while 0, 3 or a negative
// number gives an empty icon.
QIcon TreeView::imageOf(std::int16_t image) const
{
    return image >= 1 && static_cast<std::size_t>(image) <= images_.size() ? images_[static_cast<std::size_t>(image - 1)]
                                                                           : QIcon();
}

int TreeView::count() const { return static_cast<int>(order_.size()); }

// Returns the node's number, or 0 for an unknown key. at() throws if byKey_ holds an item that
// index_ lacks, so any change has to keep the two in step.
int TreeView::find(const std::string& key) const
{
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? 0 : index_.at(it->second);
}

// Node n sits at order_[n - 1]. Any number outside 1 to count() gives null, which the readers
// below turn into an empty text or 0 and the setters into doing nothing.
QTreeWidgetItem* TreeView::itemOf(int index) const
{
    return index >= 1 && index <= count() ? order_[static_cast<std::size_t>(index - 1)] : nullptr;
}

// The way back from item to number. A null item is simply not found and gives 0, which
// selectedIndex() and dropEvent() rely on.
int TreeView::indexOf(const QTreeWidgetItem* item) const
{
    const auto it = index_.find(item);
    return it == index_.end() ? 0 : it->second;
}

std::string TreeView::key(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item ? keyOf(item) : std::string();
}

std::string TreeView::text(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item ? item->text(0).toStdString() : std::string();
}

std::int16_t TreeView::image(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item ? static_cast<std::int16_t>(item->data(0, kImageRole).toInt()) : 0;
}

double TreeView::tag(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item ? item->data(0, kTagRole).toDouble() : 0;
}

// 0 means a top-level node as well as an unknown number.
int TreeView::parent(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item && item->parent() ? indexOf(item->parent()) : 0;
}

// The numbers come in the order shown, not in rising order: after reorderChildren(1, {4, 2}) the
// result is 4, 2.
std::vector<int> TreeView::children(int index) const
{
    std::vector<int> result;
    if (const QTreeWidgetItem* item = itemOf(index))
        for (int i = 0; i < item->childCount(); ++i) result.push_back(indexOf(item->child(i)));
    return result;
}

// Returns the new node's number, or 0 with the tree unchanged if the key is taken or the parent is
// unknown. Parent 0 puts the node at the top level.
int TreeView::add(int parent, const std::string& key, const std::string& text, std::int16_t image, double tag)
{
    QTreeWidgetItem* up = itemOf(parent);
    if (byKey_.count(key) || (parent != 0 && !up)) return 0;
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(text));
    item->setData(0, kKeyRole, QString::fromStdString(key));
    item->setData(0, kImageRole, image);
    item->setData(0, kTagRole, tag);
    item->setIcon(0, imageOf(image));
    if (up)
        up->addChild(item);
    else
        addTopLevelItem(item);
    // The item goes into order_ first, because count() then already includes it: the node added to
    // a tree of five becomes number 6.
    order_.push_back(item);
    index_[item] = count();
    byKey_[key] = item;
    return count();
}

void TreeView::setText(int index, const std::string& text)
{
    if (QTreeWidgetItem* item = itemOf(index)) item->setText(0, QString::fromStdString(text));
}

void TreeView::setTag(int index, double tag)
{
    if (QTreeWidgetItem* item = itemOf(index)) item->setData(0, kTagRole, tag);
}

bool TreeView::setKey(int index, const std::string& key)
{
    QTreeWidgetItem* item = itemOf(index);
    if (!item) return false;
    const std::string old = keyOf(item);
    // Must come before the check for a taken key, which would find the node's own entry and
    // refuse.
    if (old == key) return true;
    if (byKey_.count(key)) return false;
    // The old key is free for another node from here on; the node's number stays.
    byKey_.erase(old);
    byKey_[key] = item;
    item->setData(0, kKeyRole, QString::fromStdString(key));
    return true;
}

// Takes the node and its whole subtree out of the three lists, then out of the widget, and closes
// the gaps in the numbering. Numbers that a caller kept from before may mean other nodes
// afterwards.
void TreeView::remove(int index)
{
    QTreeWidgetItem* item = itemOf(index);
    if (!item) return;
    // Collected before anything is deleted, since the keys are read from the items themselves.
    std::vector<QTreeWidgetItem*> gone;
    gather(item, gone);
    for (QTreeWidgetItem* g : gone) {
        byKey_.erase(keyOf(g));
        index_.erase(g);
    }
    // Works by what the loop above left in index_, so it has to follow it; the remaining nodes
    // keep their order.
    std::erase_if(order_, [&](QTreeWidgetItem* o) { return !index_.count(o); });
    // Deleting the item also deletes its children and takes it out of its parent, so one delete is
    // enough for the subtree.
    delete item;
    renumber();
}

// Sets the numbers from the positions in order_. If B(2) and C(3) go from A, B, C, D, E, then D
// falls from 4 to 2 and E from 5 to 3.
void TreeView::renumber()
{
    for (std::size_t i = 0; i < order_.size(); ++i) index_[order_[i]] = static_cast<int>(i + 1);
}

// Puts the children of a node into the given order. The list is checked before anything moves: a
// wrong count, or a number that is no child of this parent, leaves the tree as it was. Parent 0
// has no item, so the top level is not reordered.
void TreeView::reorderChildren(int parent, const std::vector<int>& children)
{
    QTreeWidgetItem* up = itemOf(parent);
    if (!up || static_cast<int>(children.size()) != up->childCount()) return;
    std::vector<QTreeWidgetItem*> items;
    for (int c : children) {
        QTreeWidgetItem* item = itemOf(c);
        if (!item || item->parent() != up) return;
        items.push_back(item);
    }
    // Taking the children out can close the parent and change the current item, so both are noted
    // here and put back afterwards.
    const bool open = up->isExpanded();
    QTreeWidgetItem* current = currentItem();
    // Detaches the items without deleting them. They go back in as the same objects, so order_ and
    // index_ stay right and the numbers do not change.
    up->takeChildren();
    for (QTreeWidgetItem* item : items) up->addChild(item);
    up->setExpanded(open);
    if (current) setCurrentItem(current);
}

// The widget deletes its items, so the lists that point to them must be emptied too; the next node
// added is number 1 again.
void TreeView::clear()
{
    QTreeWidget::clear();
    order_.clear();
    index_.clear();
    byKey_.clear();
}

int TreeView::selectedIndex() const
{
    return indexOf(currentItem());
}

// An index without a node, such as 0, gives a null item and so leaves no node current.
void TreeView::select(int index)
{
    setCurrentItem(itemOf(index));
}

void TreeView::expand(int index)
{
    if (QTreeWidgetItem* item = itemOf(index)) item->setExpanded(true);
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    // Makes the node under the pointer current before the base class handles the press, so that
    // handlers it calls already find the node through selectedIndex(). A press on blank space
    // leaves the current node alone.
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) setCurrentItem(item);
    QTreeWidget::mousePressEvent(event);
}

// Must name the type that setText() in mimeData() stores, as Qt goes by this list for drags and
// drops.
QStringList TreeView::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

// The caller owns the result. For a top-level node it is an object without text, not null, and
// dragEnterEvent turns such a drag away.
QMimeData* TreeView::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    auto* data = new QMimeData;
    // A top-level node is not dragged.
    if (!items.isEmpty() && items.front()->parent())
        data->setText(QString::fromStdString(keyOf(items.front())));
    return data;
}

// Any drag with text is taken, also one that starts outside this tree.
void TreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TreeView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class goes first because it may refuse the event by its own rules; accepting
    // afterwards overrides that.
    QTreeWidget::dragMoveEvent(event);
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void TreeView::dropEvent(QDropEvent* event)
{
    // The caller moves what the drop means; the widget moves nothing of
    // its own.
    const int target = indexOf(itemAt(event->position().toPoint()));
    const std::string text = event->mimeData()->hasText() ? event->mimeData()->text().toStdString() : std::string();
    // Tells the source of the drag that nothing was moved, so it does not remove its row; accept()
    // still marks the drop as handled.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // Comes last, with text and target already copied, so the handler may change the tree. The
    // target is 0 for a drop on blank space.
    if (onDrop) onDrop(text, target);
}

}  // namespace platform::ui
