// Received results into t_input and t_output: the matching line completed
// and saved, or a new result line; one transaction a record.
#include "warehouse/exchange/fact_get.h"

#include "warehouse/frame/database.h"
#include "received_sql.h"
#include "warehouse/frame/messages.h"
#include "warehouse/goodslines/goods_line.h"
#include "warehouse/users/person.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace exchange {
namespace {

using frame::SqlParams;
using frame::SqlValue;

constexpr const char* kPlace = "Cls_FactGet";

using received::Column;
using received::trimmed;


}  // namespace

Cls_FactGet::Cls_FactGet() : records::RecordBase(kPlace) {}

Cls_GetData& Cls_FactGet::lookups()
{
    lookups_.Item_Code = Item_Code;
    lookups_.Item_Type = Item_Type;
    lookups_.Stock_No = Stock_No;
    lookups_.Cell_No = Cell_No;
    return lookups_;
}

std::string Cls_FactGet::GetStockType()
{
    return lookups().GetStockType();
}

std::string Cls_FactGet::GetSupply()
{
    return lookups().GetSupply();
}

std::string Cls_FactGet::GetStock()
{
    return lookups().GetStock(0);
}

std::int32_t Cls_FactGet::GetMixNo()
{
    return lookups().GetMixNo(0);
}

bool Cls_FactGet::ChkItem()
{
    return lookups().ChkItem(0);
}

std::int32_t Cls_FactGet::AddNew(bool IOFlag)
{
    return guardedAs<std::int32_t>("AddNew", 0, [&] {
        if (trimmed(OrderNo).empty()) return records::kFailed;
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        const std::int32_t written = apply(IOFlag);
        if (written != 1) return written;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

std::int32_t Cls_FactGet::apply(bool goodsOut)
{
    const goodslines::GoodsSide& side = goodsOut ? goodslines::kGoodsOutSide : goodslines::kGoodsInSide;
    const std::string table = side.lines;
    const std::string& partner = goodsOut ? Dest_Code : Supply_Code;
    if (!goodslines::GoodsLine::LockOrder(connection_, side, OrderNo)) return records::kFailed;
    const SqlValue index = SqlValue::integer(trimmed(Index));
    const SqlValue quantity = SqlValue::decimal(trimmed(RealNum));
    const SqlValue today = SqlValue::timestamp(frame::NowText().substr(0, 10) + " 00:00:00");
    const std::string& operatorId = users::loginUser().id;
    const std::string match = " WHERE orderno = ? AND indexno = ? AND lotno = ? AND typeflag = ?";
    const SqlParams key = {OrderNo, index, LotNo, TypeFlag};

    // A look-up that fails finds no line, as one that finds none.
    const std::string lookUp = "SELECT count(*), max(status) FROM " + table + match;
    const std::string lines = firstField(lookUp, key), status = firstField(lookUp, key, 2);
    if (!lines.empty() && lines != "0") {
        // The line is completed where it stands, and only while its stock
        // is not booked: a finished line taken again would be confirmed and
        // booked twice.
        SqlParams at = key;
        at.insert(at.end(), {Stock_No, Cell_No});
        if (firstField("SELECT count(*) FROM " + table + match + " AND stock_no = ? AND cell_no = ?", at) == "0")
            return records::kFailed;
        if (status >= "3") return records::kFailed;
        std::vector<Column> sets = {{"realnum", quantity}, {"realdate", today}, {"status", "2"}};
        for (const Column& c : std::vector<Column>{{side.partner, partner},
                                                   {"reason_code", Reason_Code},
                                                   {"period", Period},
                                                   {"memo1", memo1},
                                                   {"memo2", Memo2},
                                                   {"memo3", Memo3},
                                                   {"memo4", Memo4}})
            if (c.value.value && !trimmed(*c.value.value).empty()) sets.push_back(c);
        sets.push_back({"operateid", operatorId});
        std::string sql = "UPDATE " + table + " SET ";
        SqlParams params;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            sql += std::string(i ? ", " : "") + sets[i].name + " = ?";
            params.push_back(sets[i].value);
        }
        params.insert(params.end(), key.begin(), key.end());
        return execute(sql + match, params) ? 1 : records::kFailed;
    }
    std::optional<std::string> orderDate;
    try {
        orderDate = frame::BoundDateTime(OrderDate);
    } catch (const std::invalid_argument& e) {
        frame::LogLine(frame::kLogError, std::string("【") + kPlace + ".AddNew】" + e.what() +
                                             " 受信データの日付を確認してください。");
        return records::kFailed;
    }
    const std::vector<Column> row = {{"orderno", OrderNo},     {"groupno", GroupNo},     {"indexno", index},
                                     {"orderdate", SqlValue::timestamp(orderDate)}, {side.partner, partner},  {"lotno", LotNo},
                                     {"period", Period},       {"item_code", Item_Code}, {"item_type", Item_Type},
                                     {"stock_no", Stock_No},   {"cell_no", Cell_No},     {"mix_no", Mix_No},
                                     {"realnum", quantity},    {"reason_code", Reason_Code}, {"memo1", memo1},
                                     {"memo2", Memo2},         {"memo3", Memo3},         {"memo4", Memo4},
                                     {"typeflag", TypeFlag},   {"status", "2"},          {"procflag", ProcFlag},
                                     {"operateid", operatorId}, {"realdate", today}};
    std::string names, markers;
    SqlParams params;
    for (const Column& c : row) {
        names += std::string(names.empty() ? "" : ", ") + c.name;
        markers += markers.empty() ? "?" : ", ?";
        params.push_back(c.value);
    }
    return execute("INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")", params) ? 1
                                                                                                : records::kFailed;
}

}  // namespace exchange
