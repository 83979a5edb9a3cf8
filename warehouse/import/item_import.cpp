#include "warehouse/import/item_import.h"

#include "warehouse/exchange/get_data.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/import/record_tables.h"
#include "warehouse/parts/item.h"
#include "warehouse/parts/item_pictures.h"
#include "warehouse/stock/total.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using Item = parts::Cls_Item;

constexpr int kStockField = 22, kCellField = 23;
constexpr std::int32_t kNameBytes = 50;

const std::array<FieldRow<Item>, 29> kItemFields{{
    {1, &Item::Code},
    {2, &Item::itemtype},
    {3, &Item::Name},
    {4, &Item::Class_Code},
    {5, &Item::Dept_Code},
    {6, &Item::Price},
    {7, &Item::CaseUnit_Code},
    {8, &Item::Unit_Code},
    {9, &Item::Content},
    {10, &Item::Weight},
    {11, &Item::Tare},
    {12, &Item::Scaleno},
    {13, &Item::Length},
    {14, &Item::Height},
    {15, &Item::Width},
    {16, &Item::Supply_Code},
    {17, &Item::memo1},
    {18, &Item::Memo2},
    {19, &Item::Memo3},
    {20, &Item::Memo4},
    {21, &Item::Memo5},
    {.number = kStockField, .property = &Item::StockNo, .padWidth = 2},
    {.number = kCellField, .property = &Item::CellNo, .padWidth = 6},
    {24, &Item::QM740},
    {25, &Item::baseLine},
    {26, &Item::DeleteFlag},
    {27, &Item::PicPath},
    {28, &Item::PicPath2},
    {29, &Item::Period},
}};

// The words the texts name fields by, as the plant configured them.
struct ItemCaptions {
    std::string code = values::MemoWord("ITEMCODE");
    std::string type = values::MemoWord("ITEMTYPE");
    std::string name = values::MemoWord("ITEMNAME") + "名称";
    std::string supplier = values::UserFieldCaption("仕入先コード");
    std::string memo(int n) const { return values::MemoWord(("ITEMMEMO" + std::to_string(n)).c_str()); }
};

std::vector<CheckRow<Item>> itemChecks(const ItemCaptions& c)
{
    using T = CheckTest;
    using E = CheckTail;
    return {
        {&Item::Code, T::Present, 0, c.code, E::Missing},
        {&Item::Code, T::MaxBytes, 32, c.code, E::Over},
        {&Item::itemtype, T::MaxBytes, 32, c.type, E::Over},
        {&Item::Name, T::MaxBytes, kNameBytes, c.name, E::Over},
        {&Item::Class_Code, T::MaxBytes, 4, "所属分類コード", E::Over},
        {&Item::Dept_Code, T::MaxBytes, 4, "所属部門コード", E::Over},
        {&Item::Price, T::EmptyOrNumeric, 0, "単価", E::Error},
        {&Item::Unit_Code, T::MaxChars, 10, "単位コード", E::Over},
        {&Item::CaseUnit_Code, T::MaxChars, 10, "ケース単位コード", E::Over},
        {&Item::Content, T::EmptyOrNumeric, 0, "ケース入数", E::Error},
        {&Item::Weight, T::EmptyOrNumeric, 0, "単位重量", E::Error},
        {&Item::Tare, T::EmptyOrNumeric, 0, "風袋量", E::Error},
        {&Item::Scaleno, T::WholeUpTo, 9, "秤番号", E::Error},
        {&Item::Length, T::EmptyOrNumeric, 0, "長さ", E::Error},
        {&Item::Height, T::EmptyOrNumeric, 0, "高さ", E::Error},
        {&Item::Width, T::EmptyOrNumeric, 0, "幅", E::Error},
        {&Item::Supply_Code, T::MaxBytes, 8, c.supplier, E::Over},
        {&Item::memo1, T::MaxBytes, 32, c.memo(1), E::Over},
        {&Item::Memo2, T::MaxBytes, 16, c.memo(2), E::Over},
        {&Item::Memo3, T::MaxBytes, 16, c.memo(3), E::Over},
        {&Item::Memo4, T::MaxBytes, 16, c.memo(4), E::Over},
        {&Item::Memo5, T::MaxBytes, 16, c.memo(5), E::Over},
        {&Item::PicPath, T::MaxBytes, 100, "画像ファイルパース", E::Over},
        {&Item::PicPath2, T::MaxBytes, 100, "画像ファイルパース", E::Over},
        {&Item::Period, T::MaxBytes, 4, "有効期限", E::Over},
    };
}

// The longest beginning of at most bytes bytes that splits no character.
std::string cutToBytes(const std::string& text, std::int32_t bytes)
{
    std::string cut;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t next = at + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        const std::string c = text.substr(at, next - at);
        if (values::ByteLength(cut + c) > bytes) break;
        cut += c;
        at = next;
    }
    return cut;
}

bool named(const PlacedFields& fields, int n)
{
    return static_cast<std::size_t>(n) < fields.size() && fields[static_cast<std::size_t>(n)].has_value();
}

// The picture work files of the two slots: a path naming one is no
// picture of the host's.
bool isWorkFile(const std::string& path, int slot)
{
    const std::string name = "Temp" + std::to_string(slot) + ".bmp";
    const frame::RootPaths& p = frame::program().paths;
    return path == p.tmp + name || path == p.root + "Tmp\\" + name;
}

}  // namespace

std::optional<std::string> PictureFileOf(const std::string& path, std::string& reason)
{
    std::string folderText =
        frame::ReadSetting("PATH", "PICTUREFOLDER", frame::kTextMode, frame::program().paths.settingsFile).text();
    if (folderText.empty()) folderText = frame::program().paths.root;
    std::string given = path;
    for (char& c : given)
        if (c == '\\') c = '/';
    const fs::path relative(given);
    for (const fs::path& part : relative)
        if (part == "..") {
            reason = "画像ファイル[" + path + "]のパスに「..」は使えません";
            return std::nullopt;
        }
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(folderText), ec);
    const fs::path file = fs::weakly_canonical(relative.is_absolute() ? relative : folder / relative, ec);
    if (ec) {
        reason = "画像ファイル[" + path + "]のパスを読めません";
        return std::nullopt;
    }
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // the trailing separator of the folder
        if (f == file.end() || *f != *d) {
            reason = "画像ファイル[" + path + "]は画像フォルダ[" + folderText + "]の外にあります";
            return std::nullopt;
        }
    }
    return file.string();
}

struct ItemImport::Objects {
    Item item;
    stock::Cls_Total total;
    stores::Cls_Stock stock;
    exchange::Cls_GetData data;
    parts::ItemPictures pictures;
};

namespace {

class ItemStep : public DisplayedStep {
public:
    ItemStep(ItemImport::Objects& o, const KindImport::CountsDisplay& display)
        : DisplayedStep(display),
          o_(o),
          checks_(itemChecks(captions_)),
          track_(frame::program().settings.text("SYSTEM", "TRACK"))
    {
    }

    StoreResult store(const PlacedFields& fields, std::int32_t) override
    {
        Item& i = o_.item;
        const bool location = place(fields);
        if (location && !i.Code.empty())
            if (std::string refusal = defaultLocation(); !refusal.empty()) return refused(std::move(refusal));
        const std::string stockType = warehouse(i.StockNo).type;
        if (location)
            if (std::string refusal = mixSlot(stockType); !refusal.empty()) return refused(std::move(refusal));
        i.CheckFlag = "1";
        i.TrackFlag = track_;
        if (i.Scaleno.empty()) i.Scaleno = "0";
        if (i.QM740.empty()) {
            i.QM740 = values::ZeroPadCode(std::to_string(nextQm740()), 4);
        } else {
            i.QM740 = values::ZeroPadCode(i.QM740, 4);
            if (i.ChkQm740OfOthers() < 0) return refused("ＱＭ７４０[" + i.QM740 + "]データが既に存在しています！");
        }
        StoreResult result;
        if (values::ByteLength(i.Name) > kNameBytes) {
            result.warning = captions_.name + "[" + i.Name + "]の長さはオーバーしました！";
            i.Name = cutToBytes(i.Name, kNameBytes);
        }
        if (std::string failures = CheckRecordFields<Item>(i, checks_) + locationChecks(stockType); !failures.empty())
            return refused(std::move(failures));
        i.Unit_Code = unitCode(i.Unit_Code);
        i.CaseUnit_Code = unitCode(i.CaseUnit_Code);
        const std::int32_t added = i.AddNew(false, true);
        if (added >= 0) {
            std::string stockNo = i.StockNo, cellNo = i.CellNo, used = "1";
            o_.total.SetTotalCellUsedFlag(stockNo, cellNo, used);
            i.AddToSupply();
            result.outcome = Stored::Added;
            if (known_) {
                known_->codes.parts.emplace(i.Code, i.itemtype);
                known_->codes.codes.insert(i.Code);
                known_->usedCells.insert(cellKey(i.StockNo, i.CellNo));
            }
        } else if (added == -2) {
            return refused(captions_.code + "[" + i.Code + "]受信したコードは既に製品と半製品にあります。");
        } else if (i.Update() >= 0) {
            result.outcome = Stored::Updated;
            // The part now has its cell without the cell's usage flag; a
            // deleted part frees its key and its cells' slots.
            if (known_) {
                known_->movedTo.insert(cellKey(i.StockNo, i.CellNo));
                if (frame::program().EditionKey == "ZORE" && i.DeleteFlag == "2") {
                    known_->codes.parts.erase({i.Code, i.itemtype});
                    known_->free.clear();
                }
            }
        } else {
            return refused(captions_.code + "[" + i.Code + "]が既に存在しています！");
        }
        if (!storePictures(result.warning)) return refused(kRecordNotWritten);
        numberWritten(result.outcome);
        // A part added in the free cell it was offered: every free cell
        // before that one was taken when it was offered, and the run frees
        // none, so the next part looks after it.
        if (result.outcome == Stored::Added && !cellOffered_.empty() && cellOffered_ == i.CellNo)
            cellGiven_[i.StockNo] = i.CellNo;
        return result;
    }

    // A new part given the next free cell of its fixed-location warehouse,
    // with nothing else to write (no supplier, no picture, no warning), is
    // checked by what the run read once and waits to be inserted with the
    // others; any other line is stored on its own.
    StoreResult hold(const PlacedFields& fields, std::int32_t) override
    {
        Item& i = o_.item;
        const bool location = place(fields);
        if (!location || i.Code.empty() || i.StockNo.empty() || !i.CellNo.empty() || !i.QM740.empty() ||
            !i.Supply_Code.empty() || !i.PicPath.empty() || !i.PicPath2.empty() ||
            values::ByteLength(i.Name) > kNameBytes)
            return direct();
        const Warehouse& w = warehouse(i.StockNo);
        if (w.free != 0 || !knownNow()) return direct();
        if (known_->codes.parts.contains({i.Code, i.itemtype}) || known_->codes.codes.contains(i.Code)) return direct();
        // The cell and its slot as defaultLocation and mixSlot would find
        // them; a cell an updated part moved to is left to them.
        const stock::Cls_Total::FreeCell* cell = nextFreeCell(i.StockNo);
        if (!cell || cell->slot.empty() || known_->movedTo.contains(cellKey(i.StockNo, cell->cell))) return direct();
        i.CellNo = cell->cell;
        cellOffered_ = i.CellNo;
        i.CheckFlag = "1";
        i.TrackFlag = track_;
        if (i.Scaleno.empty()) i.Scaleno = "0";
        const std::int32_t number = nextQm740();
        if (number <= 0) return direct();
        i.QM740 = values::ZeroPadCode(std::to_string(number), 4);
        if (!(CheckRecordFields<Item>(i, checks_) + locationChecks(w.type, true)).empty()) return direct();
        i.Unit_Code = unitCode(i.Unit_Code);
        i.CaseUnit_Code = unitCode(i.CaseUnit_Code);
        if (!o_.item.HoldNew()) return direct();
        if (!heldFrom_) heldFrom_ = HeldFrom{.cellGiven = cellGiven_, .nextQm740 = nextQm740_};
        heldCells_[i.StockNo].push_back(i.CellNo);
        known_->codes.parts.emplace(i.Code, i.itemtype);
        known_->codes.codes.insert(i.Code);
        known_->usedCells.insert(cellKey(i.StockNo, i.CellNo));
        numberWritten(Stored::Added);
        cellGiven_[i.StockNo] = i.CellNo;
        return {.outcome = Stored::Held, .reason = {}};
    }
    bool writeHeld() override
    {
        std::map<std::string, std::vector<std::string>> cells = std::move(heldCells_);
        heldCells_.clear();
        // A terminal may have booked into a cell since the run read it free:
        // then each held part goes again on its own, which checks its cell.
        for (const auto& [stockNo, taken] : cells) {
            const std::optional<bool> stocked = o_.total.AnyStockInCells(stockNo, taken);
            if (!stocked || *stocked) return false;
        }
        if (!o_.item.WriteHeldParts()) return false;
        for (const auto& [stockNo, taken] : cells)
            if (!o_.total.SetCellsUsedFlag(stockNo, taken, "1")) return false;
        return true;
    }
    // Held parts that did not stand give back what they took: each is
    // stored again on its own, by what the database says.
    void heldWritten(bool stood) override
    {
        if (!stood && heldFrom_) {
            cellGiven_ = std::move(heldFrom_->cellGiven);
            nextQm740_ = heldFrom_->nextQm740;
            known_.reset();
        }
        heldFrom_.reset();
    }

    std::int32_t blockConnection() const override { return o_.item.connection(); }
    std::size_t blockLines() const override { return kWholeFile; }
    // The cells' usage flags afresh, with the parts that the run adds.
    bool openBlock() override
    {
        o_.total.InitTotalCellUsedFlag();
        nextQm740_.reset();
        forgetHeld();
        return true;
    }
    void forgetUnwritten() override { forgetHeld(); }

    std::string fieldLabel(int fieldNumber) const override
    {
        return FieldCaption<Item>(fieldNumber, kItemFields, checks_, *this);
    }

private:
    static StoreResult refused(std::string reason)
    {
        return {.outcome = Stored::Rejected, .reason = std::move(reason)};
    }
    static StoreResult direct() { return {.outcome = Stored::Direct, .reason = {}}; }

    // The line's fields into the part; true when the layout carries a
    // location.
    bool place(const PlacedFields& fields)
    {
        Item& i = o_.item;
        cellOffered_.clear();
        PlaceRecordFields<Item>(i, kItemFields, fields);
        if (i.Price.empty()) i.Price = "0";
        if (frame::program().EditionKey == "ZORE" && i.Code.rfind("00000", 0) == 0) i.Code.erase(0, 5);
        return named(fields, kStockField) || named(fields, kCellField);
    }
    static std::string cellKey(const std::string& stockNo, const std::string& cellNo)
    {
        return stockNo + '\t' + cellNo;
    }

    // What the block read once to hold new parts back, and what its lines
    // did since: the parts' and products' codes, the free cells of each
    // warehouse from the one last given (read some at a time), the cells
    // the run marked in use and those an updated part moved to.
    struct FreeCells {
        std::vector<stock::Cls_Total::FreeCell> cells;
        std::size_t next = 0;
        bool more = false;  // the read stopped at its limit
    };
    struct Known {
        parts::Cls_Item::KnownCodes codes;
        std::map<std::string, FreeCells> free;
        std::set<std::string> usedCells, movedTo;
    };
    static constexpr std::int32_t kFreeCellsRead = 500;
    bool knownNow()
    {
        if (known_) return true;
        std::optional<parts::Cls_Item::KnownCodes> codes = o_.item.ReadKnownCodes();
        if (!codes) return false;
        known_.emplace();
        known_->codes = std::move(*codes);
        return true;
    }
    // The cell GetNullCellNoAfter would give after the last one given.
    const stock::Cls_Total::FreeCell* nextFreeCell(const std::string& stockNo)
    {
        const auto read = [&](const std::string& after) {
            o_.total.Stock_No = stockNo;
            o_.total.CellNo.clear();
            std::optional<std::vector<stock::Cls_Total::FreeCell>> cells =
                o_.total.GetNullCellsAfter(after, kFreeCellsRead);
            if (!cells) return false;
            FreeCells& f = known_->free[stockNo];
            f.more = cells->size() == static_cast<std::size_t>(kFreeCellsRead);
            f.cells = std::move(*cells);
            f.next = 0;
            return true;
        };
        if (!known_->free.contains(stockNo) && !read(cellGiven_[stockNo])) return nullptr;
        for (;;) {
            FreeCells& f = known_->free[stockNo];
            if (f.next == f.cells.size()) {
                if (!f.more || !read(f.cells.back().cell)) return nullptr;
                continue;
            }
            if (!known_->usedCells.contains(cellKey(stockNo, f.cells[f.next].cell))) return &f.cells[f.next];
            ++f.next;
        }
    }
    void forgetHeld()
    {
        known_.reset();
        heldCells_.clear();
        heldFrom_.reset();
        o_.item.DropHeldParts();
    }

    std::string fullText(const std::string& warehouse) const { return "倉庫番号[" + warehouse + "]は既に完全である!"; }
    std::string cellTag() const { return "倉庫番号[" + o_.item.StockNo + "];棚番:[" + o_.item.CellNo + "]"; }

    // A part without a location gets the first free cell (of any
    // warehouse, or of its fixed-location warehouse).
    std::string defaultLocation()
    {
        Item& i = o_.item;
        stock::Cls_Total& t = o_.total;
        if (i.StockNo.empty()) {
            if (!i.CellNo.empty()) return "コード[" + i.Code + "]、型式[" + i.itemtype + "]の倉庫番号がありません！";
            const std::string found = t.GetDefaultStockAndCell();
            if (found.empty()) return fullText("");
            i.StockNo = frame::NthField(found, 1, "\t");
            i.CellNo = frame::NthField(found, 2, "\t");
            return {};
        }
        if (!i.CellNo.empty() || warehouse(i.StockNo).free == -1) return {};
        t.Stock_No = i.StockNo;
        t.CellNo.clear();
        const std::string found = t.GetNullCellNoAfter(cellGiven_[i.StockNo]);
        if (found.empty() || i.IsItemExist() > 0)
            return captions_.code + "[" + i.Code + "]" + captions_.type + "[" + i.itemtype + "]" + fullText(i.StockNo);
        i.CellNo = frame::NthField(found, 2, "\t");
        cellOffered_ = i.CellNo;
        return {};
    }

    // A free mixed-load slot of the part's cell; a shelf's cell is made.
    std::string mixSlot(const std::string& stockType)
    {
        stock::Cls_Total& t = o_.total;
        t.Stock_No = o_.item.StockNo;
        t.CellNo = o_.item.CellNo;
        if (!t.GetNullMixNo().empty()) return {};
        if (stockType != "2" && stockType != "9") return cellTag() + "は既に完全である!";
        t.MixNo = "1";
        if (t.CellNo.empty()) return {};
        std::string type = stockType;
        if (known_) known_->free.clear();  // the cell may be new
        const std::string made = t.CreateCell(type);
        if (made == "*") return cellTag() + "は無効です!";
        return made == "1" ? std::string() : cellTag() + "は既に完全である!";
    }

    // The warehouse and cell checks after the table's.
    std::string locationChecks(const std::string& stockType, bool knownFree = false)
    {
        Item& i = o_.item;
        stores::Cls_Stock& s = o_.stock;
        std::string failures;
        const std::string warehouse = "倉庫番号[" + i.StockNo + "]";
        if (!PassesCheck(CheckTest::ExactBytes, 2, i.StockNo)) failures += warehouse + "の長さエラー；";
        const Warehouse& w = this->warehouse(i.StockNo);
        if (w.flag1 != "0") failures += warehouse + "のタイプが「部品倉庫」ではありません。；";
        const std::int32_t free = w.free;
        if (free == -2) return failures + warehouse + "は存在していません。；";
        if (free == -1) {
            i.CellNo.clear();
            return failures;
        }
        const std::string cell = "棚番[" + i.CellNo + "]";
        const std::int32_t cellBytes = values::ByteLength(i.CellNo);
        if (((stockType == "0" || stockType == "1" || stockType == "9") && cellBytes != 6) ||
            (stockType == "2" && (cellBytes < 1 || cellBytes > 10)))
            failures += cell + "の長さエラー；";
        // A free cell the block read holds no part and no stock: the usage
        // flags were made afresh with the block, and the cells the run gave
        // parts since are in use.
        if (!knownFree && i.IsCellOccupied(static_cast<std::int16_t>(w.mixFlag)) > 0)
            failures += cell + ",は他の部品が使います。；";
        s.StockNo = i.StockNo;
        s.CellNo = i.CellNo;
        // A cell this line was offered is a row of the warehouse's cells,
        // read on this line; the run removes none.
        const bool offered = !cellOffered_.empty() && cellOffered_ == i.CellNo;
        if (!offered && !s.CheckStockCell()) failures += cell + ",は存在していません。；";
        return failures;
    }

    // The pictures the line names, read, shrunk and stored with the part.
    // A picture that cannot be read stores nothing of it or of the one
    // after it; false when storing failed.
    bool storePictures(std::string& warning)
    {
        const Item& i = o_.item;
        std::array<std::optional<parts::ItemPicture>, parts::kItemPictureSlots> changed;
        const std::string* paths[] = {&i.PicPath, &i.PicPath2};
        for (int slot = 0; slot < parts::kItemPictureSlots; ++slot) {
            const std::string& path = *paths[slot];
            if (path.empty()) continue;
            if (isWorkFile(path, slot)) {
                if (slot == 0) break;
                continue;
            }
            std::string reason;
            const std::optional<std::string> file = PictureFileOf(path, reason);
            if (!file) {
                warning += (warning.empty() ? "" : "；") + reason;
                break;
            }
            std::optional<parts::ItemPicture> picture = parts::ChooseItemPicture(*file, reason);
            if (!picture) break;
            changed[static_cast<std::size_t>(slot)] = std::move(*picture);
        }
        if (!changed[0] && !changed[1]) return true;
        return o_.pictures.StoreItemPictures(i.Code, i.itemtype, changed) > 0;
    }

    // A warehouse's answers, asked once a file: the import writes parts
    // and cells, never warehouses.
    struct Warehouse {
        std::int32_t free;  // IsFreeLocation's answer
        std::int32_t mixFlag;
        std::string flag1;
        std::string type;
    };
    const Warehouse& warehouse(const std::string& stockNo)
    {
        if (const auto known = warehouses_.find(stockNo); known != warehouses_.end()) return known->second;
        stores::Cls_Stock& s = o_.stock;
        s.StockNo = stockNo;
        o_.data.Stock_No = stockNo;
        Warehouse w{
            .free = s.IsFreeLocation(), .mixFlag = s.MixFlag, .flag1 = s.GetFlag1(), .type = o_.data.GetStockType()};
        return warehouses_.emplace(stockNo, std::move(w)).first->second;
    }

    // The device number after the highest, asked once a file and then
    // raised by each number the run writes. An update may lower or remove
    // a part's number, so after one it is asked again.
    std::int32_t nextQm740()
    {
        if (nextQm740_) return *nextQm740_;
        const std::int32_t next = o_.item.GetMaxQM740No();
        if (next > 0) nextQm740_ = next;  // a failed look-up is asked again
        return next;
    }
    void numberWritten(Stored outcome)
    {
        if (outcome != Stored::Added) {
            nextQm740_.reset();
            return;
        }
        if (!nextQm740_) return;
        // Only numbers the look-up counts: digits alone, at most nine
        // after the leading zeros.
        const std::string& number = o_.item.QM740;
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return;
        const std::string digits = number.substr(std::min(number.find_first_not_of('0'), number.size()));
        if (digits.size() > 9) return;
        const std::int32_t value = digits.empty() ? 0 : std::stoi(digits);
        nextQm740_ = std::max(*nextQm740_, value + 1);
    }

    // A unit's code by its code or name, asked once a file: the import
    // writes no units.
    std::string unitCode(const std::string& text)
    {
        if (const auto known = units_.find(text); known != units_.end()) return known->second;
        return units_.emplace(text, values::UnitCodeOf(text)).first->second;
    }

    ItemImport::Objects& o_;
    std::map<std::string, Warehouse> warehouses_;
    std::map<std::string, std::string> units_;
    std::optional<std::int32_t> nextQm740_;
    // The free cell this line was given, and by warehouse the last one a
    // part of the run took.
    std::string cellOffered_;
    std::map<std::string, std::string> cellGiven_;
    std::optional<Known> known_;
    // The cells the held parts take, by warehouse, and what the run had
    // given before the first of them.
    std::map<std::string, std::vector<std::string>> heldCells_;
    struct HeldFrom {
        std::map<std::string, std::string> cellGiven;
        std::optional<std::int32_t> nextQm740;
    };
    std::optional<HeldFrom> heldFrom_;
    ItemCaptions captions_;
    std::vector<CheckRow<Item>> checks_;
    std::string track_;
};

}  // namespace

ItemImport::ItemImport() = default;
ItemImport::~ItemImport() = default;

bool ItemImport::ItemGet()
{
    if (!objects_) objects_ = std::make_unique<Objects>();
    ItemStep step(*objects_, display_);
    return RunHostFile(HostImportFileOf(ImportKind::Item),
                       {.noPath = "部品データ受信ファイルが設定されていません！",
                        .noColumns = "部品データの受信項目が設定されていません！"},
                       step, counts_);
}

}  // namespace hostimport
