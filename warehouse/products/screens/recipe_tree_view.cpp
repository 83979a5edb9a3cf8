// The recipe tree's control: a tree widget numbered as the recipe tree's
// node collection counts, with keys kept unique, any mouse button
// selecting, and a line node dragged as the text of its key.
#include "warehouse/products/screens/recipe_screens.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace products::screens {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;

// One picture per node class: product, semi-product, part.
QIcon classIcon(std::int16_t image)
{
    static const QColor colours[] = {QColor(0xC0, 0x40, 0x40), QColor(0x40, 0x80, 0xC0), QColor(0x40, 0xA0, 0x40)};
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setBrush(colours[(image >= 1 && image <= 3 ? image : 3) - 1]);
    painter.setPen(Qt::NoPen);
    if (image == 3)
        painter.drawEllipse(1, 1, 10, 10);
    else
        painter.drawRect(1, 1, 10, 10);
    return QIcon(p);
}

std::string keyOf(const QTreeWidgetItem* item)
{
    return item->data(0, kKeyRole).toString().toStdString();
}

void gather(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& into)
{
    into.push_back(item);
    for (int i = 0; i < item->childCount(); ++i) gather(item->child(i), into);
}

}  // namespace

RecipeTreeView::RecipeTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

RecipeTreeView::~RecipeTreeView() = default;

int RecipeTreeView::count() const { return static_cast<int>(order_.size()); }

int RecipeTreeView::find(const std::string& key) const
{
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? 0 : index_.at(it->second);
}

QTreeWidgetItem* RecipeTreeView::itemOf(int index) const
{
    return index >= 1 && index <= count() ? order_[static_cast<std::size_t>(index - 1)] : nullptr;
}

int RecipeTreeView::indexOf(const QTreeWidgetItem* item) const
{
    const auto it = index_.find(item);
    return it == index_.end() ? 0 : it->second;
}

std::string RecipeTreeView::key(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item ? keyOf(item) : std::string();
}

std::string RecipeTreeView::text(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item ? item->text(0).toStdString() : std::string();
}

std::int16_t RecipeTreeView::image(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item ? static_cast<std::int16_t>(item->data(0, kImageRole).toInt()) : 0;
}

double RecipeTreeView::tag(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item ? item->data(0, kTagRole).toDouble() : 0;
}

int RecipeTreeView::parent(int index) const
{
    const QTreeWidgetItem* item = itemOf(index);
    return item && item->parent() ? indexOf(item->parent()) : 0;
}

std::vector<int> RecipeTreeView::children(int index) const
{
    std::vector<int> result;
    if (const QTreeWidgetItem* item = itemOf(index))
        for (int i = 0; i < item->childCount(); ++i) result.push_back(indexOf(item->child(i)));
    return result;
}

int RecipeTreeView::add(int parent, const std::string& key, const std::string& text, std::int16_t image, double tag)
{
    QTreeWidgetItem* up = itemOf(parent);
    if (byKey_.count(key) || (parent != 0 && !up)) return 0;
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(text));
    item->setData(0, kKeyRole, QString::fromStdString(key));
    item->setData(0, kImageRole, image);
    item->setData(0, kTagRole, tag);
    item->setIcon(0, classIcon(image));
    if (up)
        up->addChild(item);
    else
        addTopLevelItem(item);
    order_.push_back(item);
    index_[item] = count();
    byKey_[key] = item;
    return count();
}

void RecipeTreeView::setText(int index, const std::string& text)
{
    if (QTreeWidgetItem* item = itemOf(index)) item->setText(0, QString::fromStdString(text));
}

void RecipeTreeView::setTag(int index, double tag)
{
    if (QTreeWidgetItem* item = itemOf(index)) item->setData(0, kTagRole, tag);
}

bool RecipeTreeView::setKey(int index, const std::string& key)
{
    QTreeWidgetItem* item = itemOf(index);
    if (!item) return false;
    const std::string old = keyOf(item);
    if (old == key) return true;
    if (byKey_.count(key)) return false;
    byKey_.erase(old);
    byKey_[key] = item;
    item->setData(0, kKeyRole, QString::fromStdString(key));
    return true;
}

void RecipeTreeView::remove(int index)
{
    QTreeWidgetItem* item = itemOf(index);
    if (!item) return;
    std::vector<QTreeWidgetItem*> gone;
    gather(item, gone);
    for (QTreeWidgetItem* g : gone) {
        byKey_.erase(keyOf(g));
        index_.erase(g);
    }
    std::erase_if(order_, [&](QTreeWidgetItem* o) { return !index_.count(o); });
    delete item;
    renumber();
}

void RecipeTreeView::renumber()
{
    for (std::size_t i = 0; i < order_.size(); ++i) index_[order_[i]] = static_cast<int>(i + 1);
}

void RecipeTreeView::reorderChildren(int parent, const std::vector<int>& children)
{
    QTreeWidgetItem* up = itemOf(parent);
    if (!up || static_cast<int>(children.size()) != up->childCount()) return;
    std::vector<QTreeWidgetItem*> items;
    for (int c : children) {
        QTreeWidgetItem* item = itemOf(c);
        if (!item || item->parent() != up) return;
        items.push_back(item);
    }
    const bool open = up->isExpanded();
    QTreeWidgetItem* current = currentItem();
    up->takeChildren();
    for (QTreeWidgetItem* item : items) up->addChild(item);
    up->setExpanded(open);
    if (current) setCurrentItem(current);
}

void RecipeTreeView::clear()
{
    QTreeWidget::clear();
    order_.clear();
    index_.clear();
    byKey_.clear();
}

int RecipeTreeView::selectedIndex() const
{
    return indexOf(currentItem());
}

void RecipeTreeView::select(int index)
{
    setCurrentItem(itemOf(index));
}

void RecipeTreeView::expand(int index)
{
    if (QTreeWidgetItem* item = itemOf(index)) item->setExpanded(true);
}

void RecipeTreeView::mousePressEvent(QMouseEvent* event)
{
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) setCurrentItem(item);
    QTreeWidget::mousePressEvent(event);
}

QStringList RecipeTreeView::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData* RecipeTreeView::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    auto* data = new QMimeData;
    // A top-level node is no line: it is not dragged.
    if (!items.isEmpty() && items.front()->parent())
        data->setText(QString::fromStdString(keyOf(items.front())));
    return data;
}

void RecipeTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void RecipeTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidget::dragMoveEvent(event);
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void RecipeTreeView::dropEvent(QDropEvent* event)
{
    // The screen moves the line itself, after the database took the new
    // order; the widget moves nothing of its own.
    const int target = indexOf(itemAt(event->position().toPoint()));
    const std::string text = event->mimeData()->hasText() ? event->mimeData()->text().toStdString() : std::string();
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (onDrop) onDrop(text, target);
}

}  // namespace products::screens
