// The part dialog: one part of the parts list's current row at a time,
// its fields checked and saved through the parts record, the previous and
// next commands walking the list's rows (Next past the last row starts a
// new part), a save on the new row preparing the next one. The default
// location is open only where the part's stock and the look-ups allow.
#pragma once

#include "warehouse/kit/field_walk_dialog.h"
#include "warehouse/parts/item_entry.h"
#include "warehouse/parts/item_pictures.h"

#include <array>
#include <memory>
#include <string>

namespace parts::screens {

class Frm_ItemGrid;
class ItemLocation;
class ItemPictureSlots;

inline constexpr const char* kItemDialogCaption = "【部品】登録・修正";
inline constexpr const char* kPictureRefused = "画像ファイルを読み込めません。別のファイルを選んでください。";

class Frm_BI_Item : public kit::FieldWalkDialog {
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

    // The pictures held for the two slots (a chosen one replaces a slot
    // until the part is saved).
    void choosePicture(int slot, const ItemPicture& picture);
    // A click on a picture: an image file chosen, scaled and shown; a file
    // that cannot be read or decoded is refused and the slot kept.
    void ChooseItemPicture(int slot);
    const ItemPicture& picture(int slot) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fill(bool appending) override;
    void keyFields(bool open) override { EnableKeyFields(open); }
    void focusAfterMove() override;
    SaveOutcome write() override;
    void fieldChanged(std::size_t field) override;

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
    void copyToRecord();
    void writeRow();

    Frm_ItemGrid& list_;
    Cls_Item item_;
    std::unique_ptr<Controls> ui_;
    std::unique_ptr<ItemPictureSlots> slots_;
    std::unique_ptr<ItemLocation> location_;
};

}  // namespace parts::screens
