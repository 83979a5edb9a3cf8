// The warehouse dialog: one warehouse of the warehouse list's current row
// at a time, its fields checked and stored with the cells of a new
// automated store, the previous and next commands walking the list's rows
// on the protocol of the master dialogs.
#pragma once

#include "warehouse/kit/field_walk_dialog.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/stores/stock.h"

#include <memory>
#include <string>

namespace stores::screens {

class Frm_BI_Stock : public kit::FieldWalkDialog {
    Q_OBJECT
public:
    using SaveOutcome = kit::SaveOutcome;

    Frm_BI_Stock(kit::MasterListScreen& list, kit::EditMode mode);
    ~Frm_BI_Stock() override;

    // True when a field differs from the list's current row.
    bool IsModified() const;
    void RefreshConfirmButton();
    // The fields that cannot change once a warehouse exists.
    void SetStructureFieldsEnabled(bool enabled);
    std::string BuildCallOut() const;
    void ShowCallOut(const std::string& in, const std::string& out);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fill(bool appending) override;
    void keyFields(bool open) override { SetStructureFieldsEnabled(open); }
    void focusAfterMove() override;
    SaveOutcome write() override;
    void saveRefusedOnMove() override;
    void fieldChanged(std::size_t field) override;

private:
    struct Controls;
    const Controls& c() const { return *ui_; }
    void buildControls();
    void fillFromRow();
    void clearFields();
    void applyTypeRule();
    bool checkFields();
    void copyToRecord();
    void writeRow();
    bool leaveCheck(QObject* box);
    std::string typeCode() const;

    kit::MasterListScreen& list_;
    Cls_Stock stock_;
    std::unique_ptr<Controls> ui_;
};

}  // namespace stores::screens
