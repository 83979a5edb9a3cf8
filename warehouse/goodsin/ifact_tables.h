// The result entry screen's tables: the editors and the order Enter walks
// them in.
#pragma once

#include "line_looks.h"
#include "warehouse/goodsin/frm_ifact.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/kit/result_rows.h"

#include <string>

namespace goodsin::ifact {

using kit::EditorKind;

// Enter in an editor: on a main row the quantity goes on to the warehouse,
// on a lot row to the lot; the expiry goes to the next open row's quantity.
inline constexpr kit::EditorStep kEditors[] = {
    {kReal, EditorKind::Text, kStock, kLot, false},  {kLot, EditorKind::Text, kStock, kStock, false},
    {kStock, EditorKind::List, kCell, kCell, false}, {kCell, EditorKind::List, kPeriod, kPeriod, false},
    {kPeriod, EditorKind::Text, kReal, kReal, true},
};

// Enter on the grid: the hidden type included, the memos, and from the
// status word on to the next row's code.
inline constexpr kit::GridStep kEnterSteps[] = {
    {kCode, kType},         {kType, kName},     {kName, kDenote},      {kDenote, kReal},
    {kReal, kSupName},      {kSupName, kStock}, {kStock, kCell},       {kCell, kReasonName},
    {kReasonName, kPeriod}, {kPeriod, kLot},    {kLot, kMemo1},        {kMemo1, kMemo2},
    {kMemo2, kMemo3},       {kMemo3, kMemo4},   {kMemo4, kStatusWord}, {kStatusWord, kCode, true},
};

// Editor limits (characters).
inline constexpr int kQuantityLength = 8;
inline constexpr int kLotLength = 16;
inline constexpr int kExpiryLength = 10;

// "#,0" with the parts decimals, as the list shows quantities.
std::string QuantityText(const std::string& field);
using kit::PlainNumberText;

}  // namespace goodsin::ifact
