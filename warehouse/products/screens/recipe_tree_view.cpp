// The recipe tree's control: the node collection of the recipe tree over
// the screen's tree view, with one picture per node class (product,
// semi-product, part).
#include "warehouse/products/screens/recipe_screens.h"

#include <QPainter>
#include <QPixmap>

namespace products::screens {
namespace {

// Draws a small icon for each node class and passes the calls of the recipe tree's node interface
// on to the TreeView held by reference. The adapter keeps no nodes of its own, so indexes, keys
// and tags are the view's, and the view must outlive it. Constructing it hands the three icons to
// the view before nodes are added through it.
QIcon classIcon(std::int16_t image)
{
    static const QColor colours[] = {QColor(0xC0, 0x40, 0x40), QColor(0x40, 0x80, 0xC0), QColor(0x40, 0xA0, 0x40)};
    QPixmap p(12, 12);
    // A new QPixmap holds undefined pixels, so it is cleared first, and before the painter opens,
    // because Qt refuses to fill a pixmap being painted on.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    // Image numbers count from 1: image 1 takes colours[0] and image 3 colours[2]. The caller must
    // stay within 1 to 3.
    painter.setBrush(colours[image - 1]);
    painter.setPen(Qt::NoPen);
    // Class 3 is a disc and the other two are squares, so shape as well as colour sets it apart.
    if (image == 3)
        painter.drawEllipse(1, 1, 10, 10);
    else
        painter.drawRect(1, 1, 10, 10);
    return QIcon(p);
}

}  // namespace

RecipeTreeView::RecipeTreeView(platform::ui::TreeView& view) : view_(view)
{
    view_.setImages({classIcon(1), classIcon(2), classIcon(3)});
}

int RecipeTreeView::count() const { return view_.count(); }
int RecipeTreeView::find(const std::string& key) const { return view_.find(key); }
std::string RecipeTreeView::key(int index) const { return view_.key(index); }
std::string RecipeTreeView::text(int index) const { return view_.text(index); }
std::int16_t RecipeTreeView::image(int index) const { return view_.image(index); }
double RecipeTreeView::tag(int index) const { return view_.tag(index); }
int RecipeTreeView::parent(int index) const { return view_.parent(index); }
std::vector<int> RecipeTreeView::children(int index) const { return view_.children(index); }
int RecipeTreeView::add(int parent, const std::string& key, const std::string& text, std::int16_t image, double tag)
{
    return view_.add(parent, key, text, image, tag);
}
void RecipeTreeView::setText(int index, const std::string& text) { view_.setText(index, text); }
void RecipeTreeView::setTag(int index, double tag) { view_.setTag(index, tag); }
bool RecipeTreeView::setKey(int index, const std::string& key) { return view_.setKey(index, key); }
void RecipeTreeView::remove(int index) { view_.remove(index); }
void RecipeTreeView::reorderChildren(int parent, const std::vector<int>& children)
{
    view_.reorderChildren(parent, children);
}
void RecipeTreeView::clear() { view_.clear(); }

}  // namespace products::screens
