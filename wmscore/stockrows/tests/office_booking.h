// How the tests of the shared stock statements book through the office's
// record classes: a receipt by the goods-in class, an issue by the
// goods-out class, on row 01 / 010101 / P1 / A of the lot.
#pragma once

#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"

#include <gtest/gtest.h>

#include <string>

namespace stockrows::testing {

// Both line classes name the stock row and quantity alike.
template <class Line>
void fillOfficeRow(Line& line, const std::string& lot, double quantity)
{
    line.StockNo = "01";
    line.CellNo = "010101";
    line.Item_Code = "P1";
    line.Item_Type = "A";
    line.LotNo = lot;
    line.RealNum = quantity;
}

inline void bookInOffice(bool receipt, const std::string& lot, double quantity)
{
    if (receipt) {
        goodsin::Cls_Input in;
        fillOfficeRow(in, lot, quantity);
        ASSERT_EQ(in.DetailAdd(), 1) << lot;
    } else {
        goodsout::Cls_Output out;
        fillOfficeRow(out, lot, quantity);
        out.RealDate = "2026/02/02 15:30";
        ASSERT_EQ(out.TotalUpd(), 1) << lot;
    }
}

}  // namespace stockrows::testing
