// The warehouse list and the cell list: the two screens through which the
// office keeps the warehouses and their cells.
#pragma once

#include "warehouse/kit/master_list_screen.h"

class QWidget;

namespace stores::screens {

inline constexpr char kStockGrid[] = "Frm_StockGrid";
inline constexpr char kCellGrid[] = "Frm_CellGrid";

// The warehouse list's row of the master skeleton.
const kit::MasterSpec& StockGridSpec();

QWidget* OpenStockGrid(const kit::ScreenContext& context);
QWidget* OpenCellGrid(const kit::ScreenContext& context);

// What a user who may not delete is told; only administrators delete
// warehouses and cells.
inline constexpr const char* kDeleteNotAllowed = "削除する権限がありません。管理者でログインしてください。";
bool MayDelete(const kit::ScreenContext& context);

}  // namespace stores::screens
