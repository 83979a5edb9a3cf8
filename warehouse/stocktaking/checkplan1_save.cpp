// The instruction screen's writes: each marked line by its mark, in one
// transaction of the stocktaking class, under the slip number loaded.
#include "checkplan1_tables.h"
#include "platform/vb.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/stocktaking/check.h"

#include <QDate>

namespace stocktaking {

using namespace checkplan;
using kit::GridRowState;

// A new line takes its number from the database there, under the slip's
// hold, and the slip's date; a changed line keeps its lot and date; a
// changed or deleted line is written only while it keeps the status it
// was loaded with, so that a line a terminal took meanwhile stops the save.
std::int32_t Frm_CheckPlan1::writeLine(int head, GridRowState state)
{
    Cls_Check& c = *check_;
    const platform::ui::FlexGrid& g = *grid();
    if (!kit::RowToRecord<Cls_Check>(g, head, kColumns, c).ok()) return -1;
    c.OrderNo = LoadedOrderNo();
    const std::string loaded = platform::vb::Trim(g.textMatrix(head, kStatus));
    c.loadedStatus = loaded.empty() ? kNotProcessed : loaded;
    switch (state) {
        case GridRowState::New:
            c.IIndex = c.GetMaxIndex();
            c.OrderDate = orderDate().date().toString("yyyyMMdd").toStdString();
            c.RealNum = 0;
            c.Status.clear();
            return c.IIndex > 0 ? c.AddNew(false) : -1;
        case GridRowState::Changed:
            c.LotNo.clear();
            return c.Update(false);
        case GridRowState::Deleted:
            return c.Delete();
        default:
            return 1;
    }
}

kit::OrderScreen::LinesSaved Frm_CheckPlan1::writeInOneWhole(const std::vector<LineWrite>& writes)
{
    const Cls_Check::LinesSaved saved = check_->SaveLines(writes);
    return {saved.result, saved.stoppedAt};
}

}  // namespace stocktaking
