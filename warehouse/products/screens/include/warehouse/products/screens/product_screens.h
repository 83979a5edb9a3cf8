// The product masters on screen: the product list of finished or
// semi-finished products (one master-list row per mode, with its filter
// bar) and the product dialog that walks the list's rows.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/record_walk_dialog.h"
#include "warehouse/parts/item_pictures.h"
#include "warehouse/products/products.h"
#include "warehouse/values/messages.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace products::screens {

inline constexpr char kProductGrid[] = "Frm_ProductGrid";
inline constexpr char kGoodsClassGrid[] = "Frm_GoodsClassGrid";

inline constexpr const char* kCodeTaken = "入力されたコードは製品又は半製品に既に存在しています！";
using values::kSingleByteOnly;
using kit::kSymbolsInCode;
inline constexpr const char* kNotANumber = values::kDigitsOnly;
inline constexpr const char* kNoPicture = "画像なし";
inline constexpr const char* kPictureRefused = "画像ファイルを読み込めません。別のファイルを選んでください。";

// The list's columns, as the dialog reads and writes its row.
enum ProductColumn : int {
    kCode = 1,
    kSymbol,
    kName,
    kClassName,
    kStdValue,
    kTare,
    kUnitName,
    kMemo,
    kClassCode,
    kUnitCode,
    kScaleMode,
    kStockNo,
    kCellNo,
};

// The product list's row of mode 1 (finished) or 2 (semi-finished); a
// std::logic_error for any other mode.
const kit::MasterSpec& ProductGridSpec(std::int16_t mode);
bool ProductGridModeBuilt(std::int16_t mode);
// The list of the context's mode (1 without one), as the main window opens it.
QWidget* OpenProductGrid(const kit::ScreenContext& context);
// The class list of finished (mode 1) or semi-finished (2) products, and
// the list of the context's mode (1 without one).
const kit::MasterSpec& GoodsClassGridSpec(std::int16_t mode);
QWidget* OpenGoodsClassGrid(const kit::ScreenContext& context);

class Frm_BI_Product : public kit::RecordWalkDialog {
    Q_OBJECT
public:
    using SaveOutcome = kit::SaveOutcome;

    // kind 1 finished, 2 semi-finished; the list has made its current row
    // the one to show (a new row appended for Add).
    Frm_BI_Product(kit::MasterListScreen& list, kit::EditMode mode, std::int16_t kind);
    ~Frm_BI_Product() override;

    bool IsRowChanged() const;
    void RefreshConfirmButton();
    QPushButton& beforeButton() const;
    QPushButton& nextButton() const;
    QPushButton& confirmButton() const;
    // The controls by name, for tests that look at the dialog from outside.
    const kit::ControlMap& controls() const { return controls_; }
    // A click on the picture: an image file chosen, scaled to 100 x 100
    // and shown, held for the row shown until it is saved with the product.
    void ChoosePicture();
    const parts::ItemPicture& picture() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fill(bool appending) override;
    void keyFields(bool open) override;
    void focusAfterMove() override;
    SaveOutcome write() override;
    // A save the record refused (a code taken) lets the move go on.
    bool movesAfter(SaveOutcome outcome) const override { return outcome == SaveOutcome::RecordRefused; }

private:
    struct Controls;
    const Controls& c() const { return *ui_; }
    void buildControls();
    void fillCombos();
    void showRow(bool newRow);
    void fillCellCombo(const std::string& warehouse, bool setCode);
    void cellDropDown();
    SaveOutcome refuse(QWidget& field, const std::string& message);
    void copyToRecord();
    void writeRow();
    void clearForNext();
    std::string cell(int column) const;
    void LoadProductPicture();
    void showPicture();

    kit::MasterListScreen& list_;
    std::int16_t kind_;
    Cls_ProductM record_;
    std::deque<std::string> texts_;
    std::vector<kit::ControlSpec> rows_;
    kit::ControlMap controls_;
    std::unique_ptr<Controls> ui_;
    bool filling_ = false;
    bool leaving_ = false;
    // The picture shown, the name stored for the row, and the pick made for
    // the row (stored with its next save, never with another row's).
    parts::ItemPicture shown_;
    std::string savedName_;
    std::optional<parts::ItemPicture> pick_;
};

}  // namespace products::screens
