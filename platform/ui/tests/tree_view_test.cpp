// The numbered tree control: nodes count from 1 in the order they were
// added and are numbered again when a subtree goes; keys stay unique; a
// reorder keeps the numbers; a line node is dragged as its key's text, a
// top-level node not at all; a drop hands its text and target to onDrop.
#include "platform/ui/tree_view.h"

#include <gtest/gtest.h>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QTest>
#include <memory>

namespace platform::ui {
namespace {

// Reaches the protected drag and drop parts.
class OpenTree : public TreeView {
public:
    using TreeView::dropEvent;
    using TreeView::mimeData;
};

class Tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A(1) > B(2) > C(3); A > D(4); E(5) at the top.
        ASSERT_EQ(tree.add(0, "A", "a", 1, 0), 1);
        ASSERT_EQ(tree.add(1, "B", "b", 2, 1.5), 2);
        ASSERT_EQ(tree.add(2, "C", "c", 3, 2), 3);
        ASSERT_EQ(tree.add(1, "D", "d", 3, 4), 4);
        ASSERT_EQ(tree.add(0, "E", "e", 1, 0), 5);
    }
    OpenTree tree;
};

TEST_F(Tree, NumbersInTheOrderAddedAndAgainAfterASubtreeGoes)
{
    EXPECT_EQ(tree.children(1), (std::vector<int>{2, 4}));
    EXPECT_EQ(tree.parent(3), 2);
    EXPECT_EQ(tree.parent(5), 0);
    EXPECT_EQ(tree.text(2), "b");
    EXPECT_EQ(tree.tag(2), 1.5);
    EXPECT_EQ(tree.image(4), 3);
    tree.remove(2);
    EXPECT_EQ(tree.count(), 3);
    EXPECT_EQ(tree.key(2), "D");
    EXPECT_EQ(tree.key(3), "E");
    EXPECT_EQ(tree.find("C"), 0) << "the removed node's child goes with it";
    EXPECT_EQ(tree.find("E"), 3);
    EXPECT_EQ(tree.add(0, "B", "b again", 2, 0), 4) << "a removed key is free again";
}

TEST_F(Tree, KeysStayUnique)
{
    EXPECT_EQ(tree.add(0, "C", "x", 1, 0), 0);
    EXPECT_EQ(tree.add(9, "F", "x", 1, 0), 0) << "no such parent";
    EXPECT_EQ(tree.count(), 5);
    EXPECT_FALSE(tree.setKey(2, "D"));
    EXPECT_EQ(tree.key(2), "B");
    EXPECT_TRUE(tree.setKey(2, "B2"));
    EXPECT_EQ(tree.find("B2"), 2);
    EXPECT_EQ(tree.find("B"), 0);
    tree.clear();
    EXPECT_EQ(tree.count(), 0);
    EXPECT_EQ(tree.add(0, "A", "a", 1, 0), 1);
}

TEST_F(Tree, AReorderKeepsNumbersAndSelection)
{
    tree.select(4);
    tree.reorderChildren(1, {4, 2});
    EXPECT_EQ(tree.children(1), (std::vector<int>{4, 2}));
    EXPECT_EQ(tree.key(4), "D");
    EXPECT_EQ(tree.selectedIndex(), 4);
    tree.reorderChildren(1, {4});
    EXPECT_EQ(tree.children(1), (std::vector<int>{4, 2})) << "a list that is not all the children changes nothing";
    tree.select(0);
    EXPECT_EQ(tree.selectedIndex(), 0);
}

TEST_F(Tree, ALineIsDraggedAsItsKeyAndADropIsHandedOn)
{
    std::unique_ptr<QMimeData> line(tree.mimeData({tree.itemOf(3)}));
    EXPECT_EQ(line->text().toStdString(), "C");
    std::unique_ptr<QMimeData> top(tree.mimeData({tree.itemOf(1)}));
    EXPECT_FALSE(top->hasText());

    tree.resize(300, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    std::string dropped;
    int target = -1;
    tree.onDrop = [&](const std::string& text, int at) {
        dropped = text;
        target = at;
    };
    QMimeData data;
    data.setText("D");
    const QPoint onA = tree.visualItemRect(tree.itemOf(1)).center();
    QDropEvent drop(onA, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    tree.dropEvent(&drop);
    EXPECT_EQ(dropped, "D");
    EXPECT_EQ(target, 1);
    EXPECT_EQ(tree.children(1), (std::vector<int>{2, 4})) << "the tree moves nothing itself";
}

TEST_F(Tree, EachImageShowsItsPictureOfTheList)
{
    QPixmap red(8, 8), blue(8, 8);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    tree.setImages({QIcon(red), QIcon(blue)});
    EXPECT_EQ(tree.add(0, "F", "f", 2, 0), 6);
    EXPECT_EQ(tree.itemOf(6)->icon(0).pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::blue));
    EXPECT_EQ(tree.add(0, "G", "g", 7, 0), 7);
    EXPECT_TRUE(tree.itemOf(7)->icon(0).isNull()) << "an image outside the list shows none";
}

}  // namespace
}  // namespace platform::ui
