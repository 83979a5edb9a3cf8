#include "warehouse/import/combi_import.h"

#include "platform/vb.h"
#include "warehouse/exchange/get_data.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/fact_lack.h"
#include "warehouse/import/guide_checks.h"
#include "warehouse/import/record_tables.h"
#include "warehouse/production/combination.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hostimport {
namespace {

// A line of the file as read, before the mixing line takes it.
struct CombiLine {
    std::string orderNo, goodsCode, goodsName, goodsUnit, tare, destCode, goodsLot, itemCode, itemName, itemUnit,
        quantity, orderDate, lineNo;
};

const std::array<FieldRow<CombiLine>, 13> kCombiFields{{
    {1, &CombiLine::orderNo},
    {2, &CombiLine::goodsCode},
    {3, &CombiLine::goodsName},
    {4, &CombiLine::goodsUnit},
    {5, &CombiLine::tare},
    {6, &CombiLine::destCode},
    {7, &CombiLine::goodsLot},
    {8, &CombiLine::itemCode},
    {9, &CombiLine::itemName},
    {.number = 10, .property = &CombiLine::itemUnit, .padWidth = 2},
    {11, &CombiLine::quantity},
    {12, &CombiLine::orderDate},
    {13, &CombiLine::lineNo},
}};

using T = CheckTest;
const std::vector<CheckRow<CombiLine>> kTextChecks = {
    {&CombiLine::orderNo, T::MaxBytes, 16, "伝票番号", CheckTail::Over},
    {&CombiLine::itemCode, T::MaxBytes, 16, "原材料コード", CheckTail::Over},
    {&CombiLine::itemName, T::MaxBytes, 50, "原材料名称", CheckTail::Over},
    {&CombiLine::goodsCode, T::MaxBytes, 16, "製品コード", CheckTail::Over},
    {&CombiLine::goodsName, T::MaxBytes, 50, "製品名称", CheckTail::Over},
    {&CombiLine::goodsLot, T::MaxBytes, 16, "製品ロットNo.", CheckTail::Over},
    {&CombiLine::itemUnit, T::MaxChars, 10, "単位コード", CheckTail::Over},
    {&CombiLine::goodsUnit, T::MaxChars, 10, "製品単位コード", CheckTail::Over},
    {&CombiLine::orderDate, T::MaxBytes, 12, "予定日", CheckTail::Over},
};
const std::vector<CheckRow<CombiLine>> kDestCheck = {
    {&CombiLine::destCode, T::MaxBytes, 16, "得意先コード", CheckTail::Over},
};

std::string dateText(const char* format)
{
    const platform::LocalTime t = frame::program().clock->now();
    char buf[16];
    std::snprintf(buf, sizeof buf, format, t.year, t.month, t.day);
    return buf;
}

// With [FACTGETSET] CIPMODE 1 (or no number) every record of a run feeds
// one goods-out order.
bool oneOrderPerRun()
{
    const std::string mode = frame::program().settings.text("FACTGETSET", "CIPMODE");
    return !platform::vb::IsNumeric(mode) || platform::vb::Val(mode) == 1;
}

}  // namespace

struct CombiImport::Objects {
    production::Cls_Combination line;
    exchange::Cls_GetData demand;
    stores::Cls_Stock stock;
    goodsin::Cls_Input input;
    GuideChecks checks{demand, stock, input, GuideCaptions::fromSettings()};
};

namespace {

class CombiStep : public DisplayedStep {
public:
    CombiStep(CombiImport::Objects& o, const KindImport::CountsDisplay& display)
        : DisplayedStep(display), o_(o), oneOrder_(oneOrderPerRun())
    {
        o_.checks.StartRun();
    }

    StoreResult store(const PlacedFields& fields, std::int32_t) override
    {
        if (std::optional<StoreResult> refused = place(fields, false)) return *refused;
        production::Cls_Combination& c = o_.line;
        // Once a line of the goods-out order stands in the block, the
        // block holds the order's lock: nobody allocates it meanwhile.
        if (!openOutOrders_.contains(outOrder_) && c.IsOrderNoExistInOutput(outOrder_))
            return {.outcome = Stored::Rejected,
                    .reason = "指定された伝票番号は既に引当しましたので、受信できません！"};
        // What the block knows of the order, taken back when the line is
        // refused.
        production::Cls_Combination::KnownOrder known = knownOrder();
        if (c.AddNew(known) != 1)
            return {.outcome = Stored::Rejected, .reason = "伝票番号[" + c.OrderNo + "]が既に存在しています！"};
        batches_[c.OrderNo] = c.CurrentNum;
        if (known.goods) goods_[c.GoodsCode] = *known.goods;
        StoreResult result{.outcome = Stored::Added, .reason = {}};
        placeDemand(result.warning, false);
        const std::string material = exchange::Cls_GetData::DemandKey(o_.demand.Item_Code, o_.demand.Item_Type);
        if (o_.demand.CombiWrite() != 0) return {.outcome = Stored::Rejected, .reason = kRecordNotWritten};
        orders_[c.OrderNo] = known;
        totalsSet_.insert(goodsKey());
        openOutOrders_.insert(outOrder_);
        // The order's lines as the block read them, with the line just
        // written: a new material took the number after the highest.
        if (const auto d = demand_.find(outOrder_); d != demand_.end() && d->second.materials.insert(material).second)
            d->second.highest = nextDemandIndex(d->second);
        return result;
    }

    // A line of a goods-out order whose lock the block holds, that adds a
    // new material to it and a line to a mixing order the block numbers,
    // with nothing to warn of, is checked by what the block read once and
    // waits to be inserted with the others; any other line is stored on its
    // own.
    StoreResult hold(const PlacedFields& fields, std::int32_t) override
    {
        if (std::optional<StoreResult> refused = place(fields, true)) return *refused;
        if (!openOutOrders_.contains(outOrder_)) return direct();
        production::Cls_Combination& c = o_.line;
        exchange::Cls_GetData& d = o_.demand;
        std::string warning;
        if (!placeDemand(warning, true) || !warning.empty()) return direct();
        auto lines = demand_.find(outOrder_);
        if (lines == demand_.end()) {
            // Read in a savepoint of its own: a read the server refuses
            // leaves the block as it was, and the line goes on its own.
            frame::Savepoint part(c.connection());
            std::optional<exchange::Cls_GetData::DemandLines> read = d.ReadDemandLines(outOrder_);
            if (!read || !part.Release()) return direct();
            lines = demand_.emplace(outOrder_, std::move(*read)).first;
        }
        const std::string material = exchange::Cls_GetData::DemandKey(d.Item_Code, d.Item_Type);
        // A material the order holds already adds to its line: stored on
        // its own, as the line and its rows are read and changed.
        if (lines->second.materials.contains(material)) return direct();
        const std::int64_t index = nextDemandIndex(lines->second);
        if (!d.CanHoldDemandLine()) return direct();
        production::Cls_Combination::KnownOrder known = knownOrder();
        if (!c.HoldNew(known)) return direct();
        d.Index = std::to_string(c.IIndex);
        if (!d.HoldDemandLine(index)) return direct();  // not reached: checked above
        orders_[c.OrderNo] = known;
        totalsSet_.insert(goodsKey());
        lines->second.materials.insert(material);
        lines->second.highest = index;
        return {.outcome = Stored::Held, .reason = {}};
    }
    bool writeHeld() override { return o_.line.WriteHeldLines() && o_.demand.WriteHeldDemand(); }
    // Held lines that did not stand took nothing: what the block learnt
    // from them is read again, and each line is stored again on its own.
    void heldWritten(bool stood) override
    {
        if (stood) return;
        dropHeld();
        orders_.clear();
        totalsSet_.clear();
        demand_.clear();
    }

    std::int32_t blockConnection() const override { return o_.line.connection(); }
    void forgetUnwritten() override
    {
        batches_.clear();
        forgetBlock();
    }
    bool openBlock() override
    {
        forgetBlock();
        return true;
    }

    std::string fieldLabel(int fieldNumber) const override
    {
        std::vector<CheckRow<CombiLine>> checks = kTextChecks;
        checks.insert(checks.end(), kDestCheck.begin(), kDestCheck.end());
        checks.push_back({&CombiLine::quantity, T::EmptyOrNumeric, 0, "指示数", CheckTail::Over});
        checks.push_back({&CombiLine::lineNo, T::EmptyOrNumeric, 0, "明細番号", CheckTail::Over});
        return FieldCaption<CombiLine>(fieldNumber, kCombiFields, checks, *this);
    }

private:
    static StoreResult direct() { return {.outcome = Stored::Direct, .reason = {}}; }

    // The line's fields checked and placed into the mixing line; a refusal,
    // or (holding) Direct where a master's answer is not known yet.
    std::optional<StoreResult> place(const PlacedFields& fields, bool holding)
    {
        CombiLine line;
        PlaceRecordFields<CombiLine>(line, kCombiFields, fields);
        const double quantity = values::RoundQty(values::ToDoubleOrZero(line.quantity), values::kPartsQty);
        std::string failures = CheckRecordFields<CombiLine>(line, kTextChecks);
        if (quantity < 0) failures += CheckFailureText("指示数", NumberText(quantity), CheckTail::Over);
        std::int64_t lineNo = 0;
        try {
            lineNo = values::ToLongOrZero(line.lineNo);
        } catch (const platform::vb::VbError&) {
            lineNo = -1;
        }
        if (lineNo < 0) failures += CheckFailureText("明細番号", line.lineNo, CheckTail::Over);
        failures += CheckRecordFields<CombiLine>(line, kDestCheck);
        if (!failures.empty()) return StoreResult{.outcome = Stored::Rejected, .reason = std::move(failures)};
        if (holding && (!units_.contains(line.goodsUnit) || !units_.contains(line.itemUnit) ||
                        (line.itemName.empty() && !itemNames_.contains(line.itemCode))))
            return direct();

        if (line.orderNo.empty()) line.orderNo = dateText("%04d%02d%02d");
        if (!oneOrder_)
            outOrder_ = line.orderNo;
        else if (outOrder_.empty())
            outOrder_ = line.orderNo;
        production::Cls_Combination& c = o_.line;
        c.OrderNo = line.orderNo;
        c.OrderNoOut = outOrder_;
        c.GoodsCode = line.goodsCode;
        c.GoodsName = line.goodsName;
        c.GoodsUnitCode = unitCode(line.goodsUnit);
        c.GoodsTare = values::RoundQty(values::ToDoubleOrZero(line.tare), values::kPartsQty);
        c.Dest_Code = line.destCode;
        c.GoodsLotno = line.goodsLot;
        c.Item_Code = line.itemCode;
        c.Item_Name = line.itemName.empty() ? itemName(line.itemCode) : line.itemName;
        c.ItemUnitCode = unitCode(line.itemUnit);
        c.DenoteNum = quantity;
        c.OrderDate = line.orderDate.empty() ? dateText("%04d/%02d/%02d") : line.orderDate;
        // A later line of an order keeps the batch its first line took.
        c.CurrentNum = batches_[c.OrderNo];
        itemNameRead_ = line.itemName.empty();
        return std::nullopt;
    }

    std::string goodsKey() const { return o_.line.OrderNo + '\t' + o_.line.GoodsCode; }
    // What the block knows of the placed line's order and product.
    production::Cls_Combination::KnownOrder knownOrder()
    {
        const production::Cls_Combination& c = o_.line;
        production::Cls_Combination::KnownOrder known = orders_[c.OrderNo];
        known.totalsSet = totalsSet_.contains(goodsKey());
        known.itemNameRead = itemNameRead_;
        if (const auto g = goods_.find(c.GoodsCode); g != goods_.end())
            known.goods = g->second;
        else
            known.goods.reset();
        return known;
    }
    // The number a new material's line of the order takes.
    static std::int64_t nextDemandIndex(const exchange::Cls_GetData::DemandLines& lines)
    {
        return lines.highest ? *lines.highest + 1 : 1;
    }

    void dropHeld()
    {
        o_.line.DropHeldLines();
        o_.demand.DropHeldDemand();
    }
    // What a block's lines learnt under the locks the block holds.
    void forgetBlock()
    {
        dropHeld();
        orders_.clear();
        totalsSet_.clear();
        openOutOrders_.clear();
        demand_.clear();
    }

    // The masters' answers are read once a run.
    template <class Map, class Ask>
    static typename Map::mapped_type remembered(Map& map, const std::string& key, Ask ask)
    {
        const auto known = map.find(key);
        if (known != map.end()) return known->second;
        return map.emplace(key, ask()).first->second;
    }
    std::string unitCode(const std::string& text)
    {
        return remembered(units_, text, [&] { return values::UnitCodeOf(text); });
    }
    std::string itemName(const std::string& code)
    {
        return remembered(itemNames_, code, [&] { return o_.line.ItemName(code); });
    }

    // The goods-out demand of the placed mixing line, whatever its checks
    // say; reason gets what they refused. False (holding) where a master's
    // answer is not known yet.
    bool placeDemand(std::string& reason, bool holding)
    {
        const production::Cls_Combination& c = o_.line;
        exchange::Cls_GetData& d = o_.demand;
        if (holding &&
            (!partsKnown_.contains(c.Item_Code) || (!c.Item_Code.empty() && !locations_.contains(c.Item_Code))))
            return false;
        exchange::ReceivedLineFields f;
        f.OrderNo = outOrder_;
        f.Index = std::to_string(c.IIndex);
        f.OrderDate = dateText("%04d-%02d-%02d");
        f.Item_Code = c.Item_Code;
        f.Dest_Code = c.Dest_Code;
        f.ProcFlag = std::string(1, '0');
        static_cast<exchange::ReceivedLineFields&>(d) = std::move(f);
        if (!d.Item_Code.empty()) {
            const std::string location = remembered(locations_, d.Item_Code, [&] { return d.GetStock(0); });
            const std::string first = location.substr(0, location.find('\n'));
            d.Stock_No = platform::vb::Trim(frame::NthField(first, 1, "\t"));
            d.Cell_No = platform::vb::Trim(frame::NthField(first, 2, "\t"));
        }
        d.Number = NumberText(c.DenoteNum);
        // Holding, the checks ask nothing of the database: what the run
        // has not read yet leaves the line to store.
        o_.checks.setRememberedOnly(holding);
        try {
            reason = o_.checks.CheckGuideRecord(kGuideOut);
        } catch (const GuideChecks::NotRemembered&) {
            o_.checks.setRememberedOnly(false);
            return false;
        }
        o_.checks.setRememberedOnly(false);
        d.OrderDate = c.OrderDate;
        if (!remembered(partsKnown_, d.Item_Code, [&] { return d.ChkItem(0); }))
            reason = std::string("コード[")
                         .append(d.Item_Code)
                         .append("]、型式[")
                         .append(d.Item_Type)
                         .append("]の部品がマスタに存在していません！");
        return true;
    }

    CombiImport::Objects& o_;
    bool oneOrder_;
    std::string outOrder_;
    std::map<std::string, std::string> batches_;
    std::map<std::string, production::Cls_Combination::KnownOrder> orders_;
    std::set<std::string> totalsSet_, openOutOrders_;
    std::map<std::string, std::string> units_, itemNames_, goods_, locations_;
    std::map<std::string, bool> partsKnown_;
    bool itemNameRead_ = false;
    // The goods-out orders' lines as the block read them under their locks.
    std::map<std::string, exchange::Cls_GetData::DemandLines> demand_;
};

}  // namespace

CombiImport::CombiImport() = default;
CombiImport::~CombiImport() = default;

bool CombiImport::CombiGuideGet()
{
    if (!objects_) objects_ = std::make_unique<Objects>();
    CombiStep step(*objects_, display_);
    const SeveralFilesRun run = RunHostFiles(HostImportFileOf(ImportKind::Combination), step, counts_);
    // The open goods-out lines are allocated by case once the last file
    // read held a line, whatever became of its records.
    if (run.lastLines > 0) {
        std::int16_t mode = 1;
        goodsout::Cls_FactLack().AllowanceMake(mode);
    }
    return run.filesRead > 0;
}

}  // namespace hostimport
