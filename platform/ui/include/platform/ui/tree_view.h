// A tree control numbered as a node collection: nodes count from 1 in the
// order they were added and are numbered again after a removal; every
// node has a unique key, a text, an image (1 to n of the image list), a
// tag, a parent and children. Any mouse button selects the node under the
// pointer; a node with a parent is dragged as its key's text, and a drop
// hands that text and the node under the pointer to onDrop, moving
// nothing itself.
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::ui {

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    // The pictures of images 1, 2, ... (an image outside the list shows none).
    void setImages(std::vector<QIcon> images);

    int count() const;
    // 0 when there is no node of that key.
    int find(const std::string& key) const;
    std::string key(int index) const;
    std::string text(int index) const;
    std::int16_t image(int index) const;
    double tag(int index) const;
    // 0 for a top-level node.
    int parent(int index) const;
    std::vector<int> children(int index) const;
    // Adds the node as the last child of parent (0: at the top); its index,
    // or 0 when the key is taken or the parent is none (nothing is added).
    int add(int parent, const std::string& key, const std::string& text, std::int16_t image, double tag);
    void setText(int index, const std::string& text);
    void setTag(int index, double tag);
    // False when another node holds the key (nothing changes).
    bool setKey(int index, const std::string& key);
    // Removes the node with its subtree.
    void remove(int index);
    // Gives the parent its children in this order (each one of its own).
    void reorderChildren(int parent, const std::vector<int>& children);
    void clear();

    // The selected node's index, 0 when none; selecting 0 clears it.
    int selectedIndex() const;
    void select(int index);
    void expand(int index);
    QTreeWidgetItem* itemOf(int index) const;
    int indexOf(const QTreeWidgetItem* item) const;

    std::function<void(const std::string& text, int target)> onDrop;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QIcon imageOf(std::int16_t image) const;
    void renumber();
    std::vector<QIcon> images_;
    std::vector<QTreeWidgetItem*> order_;
    std::unordered_map<const QTreeWidgetItem*, int> index_;
    std::unordered_map<std::string, QTreeWidgetItem*> byKey_;
};

}  // namespace platform::ui
