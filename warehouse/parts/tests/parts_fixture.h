// A warehouse database for the parts record: a parts warehouse 01 with
// cells, a goods warehouse 02, and helpers that write rows directly.
#pragma once

#include "stores_fixture.h"
#include "warehouse/parts/item.h"

#include <string>

namespace parts::testing {

using namespace stores::testing;

inline std::string itemRow(const std::string& code, const std::string& type, const std::string& deleteflag = "0",
                           const std::string& stock = "01", const std::string& cell = "")
{
    return "INSERT INTO t_item (code,type,name,deleteflag,stock_no,cellno) VALUES ('" + code + "','" + type + "','名" +
           code + "','" + deleteflag + "','" + stock + "','" + cell + "')";
}

template <class Param>
class PartsTest : public RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        RecordDbTest<Param>::SetUp();
        if (!this->db_) return;
        this->db_->exec(stockRow("01", "0", "0", "0", "0", "0"));
        this->db_->exec(stockRow("02", "0", "0", "0", "0", "2"));
        item_ = parts::Cls_Item();  // made once connected: it copies the connection
    }
    // A part as the edit dialog fills it.
    void fill(const std::string& code, const std::string& type)
    {
        item_ = parts::Cls_Item();
        item_.Code = code;
        item_.itemtype = type;
        item_.Name = "部品" + code;
        item_.StockNo = "01";
        item_.Price = "1500";
        item_.Content = "12.5";
        item_.Weight = "0.25";
        item_.Tare = "";
        item_.Length = "10";
        item_.Height = "";
        item_.Width = "";
        item_.Period = "30";
        item_.baseLine = "100";
        item_.QM740 = "";
    }
    parts::Cls_Item item_;
};

}  // namespace parts::testing
