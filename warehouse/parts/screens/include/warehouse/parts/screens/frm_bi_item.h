// The part dialog: one part of the parts list's current row at a time,
// its fields checked and saved through the parts record, the previous and
// next commands walking the list's rows (Next past the last row starts a
// new part), a save on the new row preparing the next one. The default
// location is open only where the part's stock and the look-ups allow.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/kit/record_walk_dialog.h"
#include "warehouse/parts/item.h"
#include "warehouse/parts/item_pictures.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace parts::screens {

class Frm_ItemGrid;

inline constexpr const char* kItemDialogCaption = "【部品】登録・修正";
inline constexpr const char* kCodeInMasters = "入力されたコードは既に存在しています！";
inline constexpr const char* kDeviceNoUsed = "QM-740部品コードはすでに存在しました！";
inline constexpr const char* kScaleRange = "入力データが範囲0-9を超えました！";
inline constexpr const char* kNoLineBreaks = "改行を入力しないてください。";
inline constexpr const char* kCellUnusable = "設定した棚番を利用できません。";
inline constexpr const char* kContentTooLarge = "ケース入数が大きすぎます!";
inline constexpr const char* kPictureRefused = "画像ファイルを読み込めません。別のファイルを選んでください。";
inline constexpr const char* kNotAWholeNumber = "数値が大きすぎるか、数値ではありません。";

// The message for an add the record refused, one per cause.
std::string AddRefusedMessage(const Cls_Item& item, Cls_Item::AddRefusal why);

class Frm_BI_Item : public kit::RecordWalkDialog {
    Q_OBJECT
public:
    using SaveOutcome = kit::SaveOutcome;

    // The list has made its current row the one to show (a new row
    // appended for Add).
    Frm_BI_Item(Frm_ItemGrid& list, kit::EditMode mode);
    ~Frm_BI_Item() override;

    bool IsDataChanged() const;
    void SetConfirmState();
    void EnableKeyFields(bool enabled);
    void LockStoredLocation(const std::string& code, const std::string& type);
    std::string NextDeviceNo();
    static std::string FlagMark(const std::string& flag);

    QPushButton& beforeButton() const;
    QPushButton& nextButton() const;
    // The controls by name, for tests that look at the dialog from outside.
    const kit::ControlMap& controls() const { return controls_; }
    // The pictures held for the two slots (a chosen one replaces a slot
    // until the part is saved).
    void choosePicture(int slot, const ItemPicture& picture);
    // A click on a picture: an image file chosen, scaled and shown; a file
    // that cannot be read or decoded is refused and the slot kept.
    void ChooseItemPicture(int slot);
    const ItemPicture& picture(int slot) const { return pictures_.at(slot); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fill(bool appending) override;
    void keyFields(bool open) override { EnableKeyFields(open); }
    void focusAfterMove() override;
    SaveOutcome write() override;

private:
    struct Controls;
    const Controls& c() const { return *ui_; }
    void buildControls();
    void fillCombos();
    void fillFromRow(bool keepCode);
    void loadLocation(bool onNewRow);
    void stockTest();
    void loadPictures();
    void clearForNext();
    void warehouseChanged();
    void fillCellList();
    bool checkFields();
    bool refuse(QWidget* field, const std::string& message, bool onlyIfEnabled = false);
    bool checkLocation();
    void copyToRecord();
    bool save();
    void writeRow();
    std::string cell(int column) const;
    static std::string text(const QLineEdit& box);
    void showText(QLineEdit& box, int limit, const std::string& value);
    static std::string code(const QComboBox& combo);

    Frm_ItemGrid& list_;
    Cls_Item item_;
    std::deque<std::string> texts_;
    std::vector<kit::ControlSpec> rows_;
    kit::ControlMap controls_;
    std::unique_ptr<Controls> ui_;
    std::array<ItemPicture, kItemPictureSlots> pictures_;
    std::array<ItemPicture, kItemPictureSlots> loadedPictures_;
    std::string OldStockNo2, OldCellNo2;
    bool OldChkStock2 = false, OldChkStock = false;
    bool ComboReady = false;
    bool filling_ = false;
    bool leaving_ = false;
};

}  // namespace parts::screens
