// What the production tests share: a warehouse database of the parameter's
// dialect with small recipes, settings written as the program reads them,
// and the mixing lines an expansion writes kept in memory, where the
// mixing records will keep them in their table.
#pragma once

#include "record_fixture.h"
#include "warehouse/frame/program.h"
#include "warehouse/production/produce.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace production::testing {

using records::testing::Dialect;

// Mixing lines as the seam receives them.
class RecordedMixing : public MixingLines {
public:
    std::vector<MixingLine> lines;
    std::vector<std::string> orders;  // numbers taken by instructions alone

    std::int32_t NextLineNo(const std::string& orderNo) override
    {
        std::int32_t highest = 0;
        for (const MixingLine& l : lines)
            if (l.designationid == orderNo) highest = std::max(highest, l.indexno);
        return highest + 1;
    }
    std::int64_t NextManageId() override
    {
        std::int64_t highest = -1;
        for (const MixingLine& l : lines) highest = std::max(highest, l.manageid);
        return highest + 1;
    }
    bool Insert(const std::vector<MixingLine>& batches) override
    {
        lines.insert(lines.end(), batches.begin(), batches.end());
        return true;
    }
    bool HasOrder(const std::string& orderNo) override
    {
        if (std::find(orders.begin(), orders.end(), orderNo) != orders.end()) return true;
        return std::any_of(lines.begin(), lines.end(), [&](const MixingLine& l) { return l.designationid == orderNo; });
    }
};

template <class Param>
class ProductionTest : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        if (!this->db_) return;
        settings(0);
        // A record object copies the connection when it is made.
        order_ = std::make_unique<Cls_produce>();
        order_->setMixingLines(&mixing_);
        order_->OrderDate = "2026/02/03";
    }
    void settings(int mergeMode, int decimals = 2, int goodsDecimals = 3)
    {
        std::ofstream(this->root_.ini() / "KSB.ini")
            << "[SYSTEM]\r\nNUMPRECISION=" << decimals << "\r\nGOODSNUMPRECISION=" << goodsDecimals
            << "\r\n[FACTGETSET]\r\nCIPMODE=" << mergeMode << "\r\n";
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    void goods(const std::string& code, const std::string& stdValue = "1", const std::string& scaleMode = "0") const
    {
        this->db_->exec("INSERT INTO t_goods (code, symbol, name, std_value, scale_mode) VALUES ('" + code +
                        "', 'S', '製品" + code + "', " + stdValue + ", '" + scaleMode + "')");
    }
    void item(const std::string& code, const std::string& unit = "01", const std::string& tare = "0.5") const
    {
        this->db_->exec("INSERT INTO t_item (code, type, name, unit_code, stock_no, cellno, tare, scaleno) VALUES ('" +
                        code + "', 'T', '原料" + code + "', '" + unit + "', '01', 'A1', " + tare + ", '3')");
    }
    void recipe(const std::string& parent, const std::string& child, const std::string& kind, double num,
                const std::string& mode = "0", int position = 1) const
    {
        this->db_->exec(
            "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, "
            "memo1, num, max_num, min_num) VALUES ('" +
            parent + "', '', '" + child + "', 'T', '" + kind + "', " + std::to_string(position) + ", '" + mode +
            "', '', " + std::to_string(num) + ", " + std::to_string(num * 1.1) + ", " + std::to_string(num * 0.9) +
            ")");
    }
    void orderLine(const std::string& no, const std::string& product, const std::string& quantity,
                   const std::string& batchWeight, const std::string& lot = "L100", int line = 1) const
    {
        this->db_->exec(
            "INSERT INTO t_product (orderno, indexno, product_code, orderdate, denotenum, lotno, batchweight, "
            "status) VALUES ('" +
            no + "', " + std::to_string(line) + ", '" + product + "', '2026-02-03 00:00:00', " + quantity + ", '" +
            lot + "', " + batchWeight + ", '0')");
    }
    // The order screens' settings (no progress form, two decimals, demand
    // merged per order) and product G1, standard 10, of a 2.5 kg recipe:
    // 2000 of M1 and 500 of M2, both kept in warehouse 01, whose picking
    // order (oldest first) the allocation after an expansion follows.
    void screenProduct() const
    {
        std::ofstream(this->root_.ini() / "KSB.ini")
            << "[SYSTEM]\r\nDEBUG=1\r\nNUMPRECISION=2\r\n[FACTGETSET]\r\nCIPMODE=0\r\n";
        frame::program().settings.load(frame::program().paths.settingsFile);
        goods("G1", "10");
        this->db_->exec("INSERT INTO t_stock (stockno, name, fifoflag) VALUES ('01', '原料倉庫', '0')");
        item("M1");
        item("M2");
        recipe("G1", "M1", "5", 2000, "0", 1);
        recipe("G1", "M2", "5", 500, "0", 2);
    }
    // The demand rows of the tables, "order/line item quantity" each, in
    // key order.
    std::vector<std::string> demand(const std::string& table) const
    {
        std::vector<std::string> rows;
        for (const auto& r : this->db_->query("SELECT orderno, indexno, item_code, denotenum FROM " + table +
                                              " ORDER BY orderno, indexno"))
            rows.push_back(r[0] + "/" + r[1] + " " + r[2] + " " + std::to_string(std::stod(r[3])));
        return rows;
    }

    RecordedMixing mixing_;
    std::unique_ptr<Cls_produce> order_;
};

}  // namespace production::testing
