// The recipe screen: recipes as a tree beside the parts list, lines added
// from the list, changed in the recipe line dialog, deleted with the
// recipe no other line uses, copied and pasted as new occurrences, and
// reordered by dragging; and the tree control it stands on.
#pragma once

#include "platform/ui/tree_view.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/record_walk_dialog.h"
#include "warehouse/parts/item.h"
#include "warehouse/products/recipe_line_values.h"
#include "warehouse/products/recipe_tree.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace products::screens {

inline constexpr char kRelationGrid[] = "Frm_RelationGrid";

inline constexpr const char* kChooseItemFirst = "画面の右側で追加する商品､半製品､材料を選んでください｡";
inline constexpr const char* kCannotAddHere =
    "指定部品が既に当該層に存在しているか、又は指定部品を当該層に追加できません。";
inline constexpr const char* kDeleteQuestion = "指定したデータを削除します、よろしいですか？";

// The recipe screen's tree: the recipe tree's node collection over the
// screen's tree view (platform::ui::TreeView), whose images are the node
// classes.
class RecipeTreeView : public RecipeNodes {
public:
    explicit RecipeTreeView(platform::ui::TreeView& view);

    int count() const override;
    int find(const std::string& key) const override;
    std::string key(int index) const override;
    std::string text(int index) const override;
    std::int16_t image(int index) const override;
    double tag(int index) const override;
    int parent(int index) const override;
    std::vector<int> children(int index) const override;
    int add(int parent, const std::string& key, const std::string& text, std::int16_t image, double tag) override;
    void setText(int index, const std::string& text) override;
    void setTag(int index, double tag) override;
    bool setKey(int index, const std::string& key) override;
    void remove(int index) override;
    void reorderChildren(int parent, const std::vector<int>& children) override;
    void clear() override;

    // The selected node's index, 0 when none; selecting 0 clears it.
    int selectedIndex() const { return view_.selectedIndex(); }
    void select(int index) { view_.select(index); }
    void expand(int index) { view_.expand(index); }
    platform::ui::TreeView& view() const { return view_; }

private:
    platform::ui::TreeView& view_;
};

// Completes the typed text of an editable combo box from its list as a
// key is released (keyCode a Windows key code, shift 1 Shift, 2 Ctrl, 4
// Alt): false for the keys it leaves alone (Backspace, Shift, Ctrl, Caps
// Lock, End, Home, Left, Right, F1 to F12, or Shift or Ctrl held); true
// when it acted, the first item that begins with the text (in any case)
// chosen and its part past the typed text selected.
bool ComboAutoComplete(QComboBox& combo, int keyCode, int shift);
// The Windows key code of a Qt key, for ComboAutoComplete.
int WindowsKeyCode(int qtKey);

// What the recipe screen hands the line dialog, and what comes back.
struct RecipeLineAsk {
    kit::EditMode mode = kit::EditMode::Add;
    std::string code;
    std::string name;
    std::string unitName;
    double quantity = -1;  // -1: a new line
    double maxNum = 1;
    double minNum = 1;
    std::int16_t modeFlg = 0;
    std::string memo;
};
struct RecipeLineAnswer {
    bool cancelled = true;
    double quantity = -1;
    double maxNum = 0;
    double minNum = 0;
    std::int16_t modeFlg = 0;
    std::string memo;
};

// The recipe line dialog "レシピ登録": the quantity, limits as numbers or
// percentages, work form and memo of one line.
class Frm_BI_Num : public QDialog {
    Q_OBJECT
public:
    Frm_BI_Num(const RecipeLineAsk& ask, QWidget* parent = nullptr);
    ~Frm_BI_Num() override;
    const RecipeLineAnswer& answer() const { return answer_; }
    // The boxes as they stand, and a box left as its focus leaving it does.
    RecipeLineBoxes boxes() const;
    void leave(RecipeLineBox box);
    void Confirm();
    void Cancel();
    QLineEdit& box(RecipeLineBox box) const;
    QComboBox& workForm() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showBoxes(const RecipeLineBoxes& b);
    struct Controls;
    std::unique_ptr<Controls> ui_;
    RecipeLineAnswer answer_;
};

// Shows the dialog modal (the scheduler's timers off meanwhile).
RecipeLineAnswer AskRecipeLine(QWidget* owner, const RecipeLineAsk& ask);

class Frm_RelationGrid : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = kRelationGrid;

    explicit Frm_RelationGrid(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_RelationGrid() override;

    void SSCmd_list_search_Click();
    // The CSV file of all recipes, at a path the user chooses.
    void SCmd_Output_Click();
    // The list of the recipe that holds the selected node.
    void SCmd_Print_Click();
    void SCmd_Search_Click();
    void SSCmd_init_relation_Click();
    void SCmd_ChildAdd_Click();
    void SCmd_ModTvw_Click();
    void SCmd_DelTvw_Click();
    void SCmd_Copy_Click();
    void SCmd_Paste_Click();
    void SCmd_Exit_Click();
    // A drop of text onto node target: the dragged line moves before it.
    void DropOn(const std::string& text, int target);

    RecipeTreeView& tree() const;
    platform::ui::FlexGrid& vsFG() const;
    // The line dialog the commands open (tests answer it themselves).
    void setLineDialog(std::function<RecipeLineAnswer(const RecipeLineAsk&)> ask) { ask_ = std::move(ask); }
    TopItems relationType() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearTree();
    // The parts list's header texts, each led by the parts caption.
    void setPartsHeader(const std::string& parts);
    void addMissingChildNodes(int node);
    bool canPasteUnder(int target, std::int16_t linkKind, const std::string& code, const std::string& type,
                       std::vector<std::string>& path);
    int pasteChildLines(int target, const std::vector<RecipePastedLine>& lines, int source);
    bool hasCurrentPart() const;
    RecipeLineAnswer ask(const RecipeLineAsk& a);

    struct Controls;
    const Controls& c() const { return *ui_; }
    std::unique_ptr<Controls> ui_;
    Cls_Relation relation_;
    cls_StockClass stockClass_;
    parts::Cls_Item item_;
    std::string copied_;  // the key of the copied node; empty: none
    std::string lastClass_, lastStart_, lastCount_;
    std::function<RecipeLineAnswer(const RecipeLineAsk&)> ask_;
};

}  // namespace products::screens
