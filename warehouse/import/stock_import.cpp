/*
 * Imports stock records from a host file, adding each to the stock or refusing it with a reason.
 * TotalGuideGet hands a StockStep to RunHostFile, and the step's store takes a record through
 * placing, length checks, the parts master and the search for an existing row before it writes
 * anything. The record under work lives in the shared Total object, which the checks, the bookings
 * and the message texts all read, so the order of the steps in store matters. Answers about parts,
 * warehouses and cells are remembered for one run only.
 */
#include "warehouse/import/stock_import.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/import/record_tables.h"
#include "warehouse/stock/total.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hostimport {
namespace {

using Total = stock::Cls_Total;

// The one place that ties column numbers to properties: store places fields by it and fieldLabel
// names them by it. The mixing number has no column and is set in store.
const std::array<FieldRow<Total>, 13> kStockFields{{
    {.number = 1, .property = &Total::Stock_No, .stripQuotes = true, .padWidth = 2},
    {.number = 2, .property = &Total::CellNo, .stripQuotes = true, .padWidth = 6},
    {.number = 3, .property = &Total::MatCode, .stripQuotes = true},
    {.number = 4, .property = &Total::MatType, .stripQuotes = true},
    {.number = 5, .property = &Total::LotNo, .stripQuotes = true},
    {.number = 6, .property = &Total::Period, .stripQuotes = true},
    {.number = 7, .property = &Total::RealNum, .stripQuotes = true},
    {.number = 8, .property = &Total::UpdateDate, .stripQuotes = true},
    {.number = 9, .property = &Total::FirstInDate, .stripQuotes = true},
    {.number = 10, .property = &Total::memo1, .stripQuotes = true},
    {.number = 11, .property = &Total::Memo2, .stripQuotes = true},
    {.number = 12, .property = &Total::Memo3, .stripQuotes = true},
    {.number = 13, .property = &Total::Memo4, .stripQuotes = true},
}};

// The words the texts name fields by, as the plant configured them.
struct StockCaptions {
    std::string itemCode = values::MemoWord("ITEMCODE");
    std::string itemType = values::MemoWord("ITEMTYPE");
    std::string lot = values::UserFieldCaption("ロットNo");
};

std::vector<CheckRow<Total>> stockChecks(const StockCaptions& c)
{
    // Period and the two dates have no row here; UpdateDate has been through updateDate by the
    // time these checks run.
    return {
        {&Total::Stock_No, CheckTest::MaxBytes, 2, "倉庫番号", CheckTail::LengthError},
        {&Total::CellNo, CheckTest::MaxBytes, 10, "棚番", CheckTail::LengthError},
        {&Total::MatCode, CheckTest::MaxBytes, 32, c.itemCode, CheckTail::Over},
        {&Total::MatType, CheckTest::MaxBytes, 32, c.itemType, CheckTail::Over},
        {&Total::LotNo, CheckTest::MaxBytes, 16, c.lot, CheckTail::Over},
        {&Total::RealNum, CheckTest::EmptyOrNumeric, 0, "在庫数", CheckTail::Error},
        {&Total::memo1, CheckTest::MaxBytes, 32, "備考１", CheckTail::Over},
        {&Total::Memo2, CheckTest::MaxBytes, 16, "備考２", CheckTail::Over},
        {&Total::Memo3, CheckTest::MaxBytes, 16, "備考３", CheckTail::Over},
        {&Total::Memo4, CheckTest::MaxBytes, 16, "備考４", CheckTail::Over},
    };
}

// Why a new location was not booked, by the booking's reason.
struct LocationRefusal {
    std::int32_t reason;
    const char* text;
};
// The position of the -3 row matters, since refusalText falls back to it by index.
constexpr std::array<LocationRefusal, 7> kLocationRefusals{{
    {0, ""},
    {-1, "自動倉庫には棚番を追加できません！"},
    {-2, "棚番が有効範囲を超えています！"},
    {-3, "倉庫へ棚番又は部品の追加が失敗しました！"},
    {-4, "倉庫は存在していません！"},
    {-5, "倉庫又棚番は存在していません！"},
    {-6, "倉庫へ棚番は使います、部品の追加が失敗しました！"},
}};

std::string refusalText(std::int32_t reason)
{
    for (const LocationRefusal& r : kLocationRefusals)
        if (r.reason == reason) return r.text;
    // A reason without a row, such as -9, gets the general text of -3.
    return kLocationRefusals[3].text;
}

std::string today()
{
    const platform::LocalTime t = frame::program().clock->now();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

// A date of the file as the row takes it: completed, "yyyy-mm-dd"; today
// for an empty or invalid one.
std::string updateDate(std::string date)
{
    if (!date.empty()) values::NormalizeDateText(date, false);
    // Tested after the normalizing, so that a text it empties becomes today just like a field that
    // came empty.
    if (date.empty()) return today();
    for (char& c : date)
        if (c == '/') c = '-';
    return date;
}

}  // namespace

// Lives as long as the StockImport that owns it; each run's step only refers to it.
struct StockImport::Objects {
    Total total;
    stores::Cls_Stock stock;
};

namespace {

class StockStep : public DisplayedStep {
public:
    StockStep(StockImport::Objects& o, bool clearStock, const KindImport::CountsDisplay& display)
        : DisplayedStep(display), o_(o), clear_(clearStock), checks_(stockChecks(captions_))
    {
    }

    StoreResult store(const PlacedFields& fields, std::int32_t) override
    {
        Total& t = o_.total;
        PlaceRecordFields<Total>(t, kStockFields, fields);
        // Five leading zeros are cut once, before the code is checked or looked up: "0000012"
        // becomes "12", "0000001234" becomes "01234", and "00000" becomes empty and is refused
        // below.
        if (frame::program().EditionKey == "ZORE" && t.MatCode.rfind("00000", 0) == 0) t.MatCode.erase(0, 5);
        t.UpdateDate = updateDate(t.UpdateDate);
        t.MixNo = "1";
        if (t.MatCode.empty()) return refused(captions_.itemCode + "が入っていません！");
        // The lengths before any booking, so that a refused record books
        // nothing on the way.
        if (std::string failures = CheckRecordFields<Total>(t, checks_); !failures.empty())
            return refused(std::move(failures));
        // A failed look-up answers below zero and is refused with the same text as a part the
        // master lacks.
        if (inMaster() <= 0) return refused(itemTag() + "の部品がマスタに存在していません！");
        std::string foundStock, foundCell;
        // A record that names its location wholly and finds no row there
        // is a new row, written whole with its values; a location taken
        // from elsewhere may hold the row already.
        const bool located = !t.Stock_No.empty() && !t.CellNo.empty();
        // With no row found a location is booked. Otherwise a record naming both warehouse and
        // cell must match exactly one row, and one that leaves either blank is accepted only when
        // a single row was found.
        const std::int32_t n = t.ChkItemInTotal(foundStock, foundCell);
        if (n == 0) {
            if (std::string refusal = bookLocation(located); !refusal.empty()) return refused(std::move(refusal));
            // InsertImportedRow has already written the values, so the update below is skipped; a
            // row booked by InsertItem still goes through it.
            if (located) return {.outcome = Stored::Added, .reason = {}};
        } else if (!t.Stock_No.empty() && !t.CellNo.empty()) {
            const std::int32_t same = t.CheckIfMatch();
            if (same >= 2) return refused(locationTag() + itemTag() + "が複数存在しています!");
            if (same <= 0)
                return refused(locationTag() + "と" + itemTag() + "が倉庫にあるロケーションと一致していません!");
        } else if (n == 1) {
            // Only the blank part is filled in; what the record names itself stays.
            if (t.Stock_No.empty()) t.Stock_No = foundStock;
            if (t.CellNo.empty()) t.CellNo = foundCell;
        } else {
            return refused(itemTag() + "の部品が複数の棚番を持っているので更新できません!");
        }
        // Reached by a matched row, by a row whose location was completed, and by one just booked
        // without a full location. All of them count as Added.
        if (t.UpdateTotalAndDetail() <= 0) return refused(locationTag() + itemTag() + kRecordNotWritten);
        return {.outcome = Stored::Added, .reason = {}};
    }

    std::int32_t blockConnection() const override { return o_.total.connection(); }
    // openBlock clears whenever it is called with the clearing asked for, so with smaller blocks a
    // later one would wipe the rows of those before it.
    std::size_t blockLines() const override { return kWholeFile; }
    bool openBlock() override
    {
        if (!clear_) return true;
        // Zero means success here, unlike the writing calls in store, which answer above zero.
        cleared_ = o_.total.ClearDetailData() == 0;
        return cleared_;
    }
    // Whether the clearing was asked for and no block has run it.
    bool clearingLeft() const { return clear_ && !cleared_; }

    std::string fieldLabel(int fieldNumber) const override
    {
        return FieldCaption<Total>(fieldNumber, kStockFields, checks_, *this);
    }

private:
    static StoreResult refused(std::string reason)
    {
        return {.outcome = Stored::Rejected, .reason = std::move(reason)};
    }

    std::string itemTag() const
    {
        // The tag shows the row as it stands when called, so the code appears without the zeros
        // cut in store.
        const Total& t = o_.total;
        std::string tag = captions_.itemCode + "[" + t.MatCode + "]";
        if (!t.MatType.empty()) tag += captions_.itemType + "[" + t.MatType + "]";
        return tag;
    }
    std::string locationTag() const
    {
        const Total& t = o_.total;
        return "倉庫番号[" + t.Stock_No + "]棚番[" + t.CellNo + "]混載番号[" + t.MixNo + "]";
    }

    // A row the stock does not hold yet: its location checked and booked,
    // whole (new) with the record's values. The refusal, or empty when
    // booked.
    std::string bookLocation(bool whole)
    {
        Total& t = o_.total;
        // A record with a cell has its location checked here step by step; one without takes both
        // parts of the location from the item code.
        if (!t.CellNo.empty()) {
            if (t.Stock_No.empty()) t.Stock_No = firstStockNo();
            const Warehouse w = warehouse(t.Stock_No);
            // Any value not below zero passes; the branches only set refusals. The warehouse is
            // tested before its cell, and IsCellOK is asked last, only for a warehouse whose free
            // is 0 and whose mixFlag is not 1.
            std::int32_t reason = 1;
            if (w.free == -2)
                reason = -4;
            else if (!cellExists(t.Stock_No, t.CellNo))
                reason = -5;
            else if (w.free == 0 && w.mixFlag != 1 && t.IsCellOK(w.mixFlag) < 1)
                reason = -6;
            if (reason < 0) return locationRefusal(reason);
        } else {
            // The answer is tab-separated with the cell first: "A1", a tab and "01" give cell A1
            // in warehouse 01. Both parts are set from it, including a warehouse the record named.
            const std::string found = t.GetCellStocknoByItemcode();
            t.CellNo = frame::NthField(found, 1, "\t");
            t.Stock_No = frame::NthField(found, 2, "\t");
            if (warehouse(t.Stock_No).free == -1)
                return itemTag() + "倉庫はﾌﾘｰﾛｹｰｼｮﾝですか、また棚番は指定されていない。";
        }
        const std::int32_t booked = whole ? t.InsertImportedRow(warehouse(t.Stock_No).shelf) : t.InsertItem();
        // A booking of 0 is refused too: its text in the table is empty, but locationRefusal puts
        // the location in front, so the result is not empty and store sees a refusal.
        return booked > 0 ? std::string() : locationRefusal(booked);
    }
    std::string locationRefusal(std::int32_t reason) const
    {
        return "倉庫番号[" + o_.total.Stock_No + "]棚番[" + o_.total.CellNo + "]" + refusalText(reason);
    }

    // The masters' answers, asked once a file for each key: the import
    // writes stock rows only, so no line changes what a line before it was
    // told about parts, warehouses and cells.
    struct Warehouse {
        std::int32_t free;  // IsFreeLocation's answer
        std::int32_t mixFlag;
        std::string shelf;  // Cls_Total::ShelfOf
    };
    template <class Map, class Ask>
    static typename Map::mapped_type remembered(Map& map, const typename Map::key_type& key, Ask ask)
    {
        // Ask runs only for a key not met before in this run. The answer is returned as a copy.
        const auto known = map.find(key);
        return known != map.end() ? known->second : map.emplace(key, ask()).first->second;
    }
    std::int32_t inMaster()
    {
        Total& t = o_.total;
        // The tab keeps code and type apart, so "AB" with "C" and "A" with "BC" are different
        // keys.
        const std::string key = t.MatCode + '\t' + t.MatType;
        // Does not go through remembered, which would keep a negative answer for the rest of the
        // file.
        if (const auto known = parts_.find(key); known != parts_.end()) return known->second;
        const std::int32_t n = t.ChkItemInMaster();
        if (n >= 0) parts_.emplace(key, n);  // a failed look-up is asked again
        return n;
    }
    Warehouse warehouse(const std::string& stockNo)
    {
        return remembered(warehouses_, stockNo, [&] {
            stores::Cls_Stock& s = o_.stock;
            s.StockNo = stockNo;
            // Asked before MixFlag is read, as the stock object is shared and would otherwise
            // still describe the warehouse asked about earlier.
            const std::int32_t free = s.IsFreeLocation();
            return Warehouse{.free = free, .mixFlag = s.MixFlag, .shelf = o_.total.ShelfOf(stockNo)};
        });
    }
    bool cellExists(const std::string& stockNo, const std::string& cellNo)
    {
        return remembered(cells_, stockNo + '\t' + cellNo, [&] {
            stores::Cls_Stock& s = o_.stock;
            s.StockNo = stockNo;
            s.CellNo = cellNo;
            return s.CheckStockCell();
        });
    }
    std::string firstStockNo()
    {
        // The optional tells "not asked yet" from an empty answer, so the question is put once
        // even when no warehouse comes back.
        if (!firstStockNo_) firstStockNo_ = o_.total.GetFirstStockNo();
        return *firstStockNo_;
    }

    StockImport::Objects& o_;
    bool clear_;
    std::map<std::string, std::int32_t> parts_;
    std::map<std::string, Warehouse> warehouses_;
    std::map<std::string, bool> cells_;
    std::optional<std::string> firstStockNo_;
    bool cleared_ = false;
    // Must stay declared before checks_: members are initialized in this order, and the
    // constructor builds checks_ from these captions.
    StockCaptions captions_;
    std::vector<CheckRow<Total>> checks_;
};

}  // namespace

StockImport::StockImport() = default;
// Defined in this source because destroying objects_ needs the complete Objects type.
StockImport::~StockImport() = default;

std::string& StockImport::StripQuotes(std::string& text)
{
    // The namespace is needed: the bare name would find this member and call itself without end.
    return hostimport::StripQuotes(text);
}

bool StockImport::TotalGuideGet(bool clearStock)
{
    if (!objects_) objects_ = std::make_unique<Objects>();
    // A new step for each run, so the captions are read again and no remembered answer outlives
    // its file.
    StockStep step(*objects_, clearStock, display_);
    const bool read =
        RunHostFile(HostImportFileOf(ImportKind::Stock),
                    {.noPath = "在庫データ受信ファイルが設定されていません！", .noColumns = nullptr}, step, counts_);
    // A file without records still clears, once it was found.
    if (read && step.clearingLeft()) objects_->total.ClearDetailData();
    return read;
}

}  // namespace hostimport
