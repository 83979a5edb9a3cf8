/*
 * Loads product records from host files into t_goods, with an optional picture for each product.
 * GoodsGet hands a GoodsStep to RunHostFiles, and the step's store turns the fields of one record
 * into one product. A record is first placed into a GoodsLine and checked, then copied to the
 * shared product object, written, and followed by its picture. The picture step reads code, symbol
 * and path back from that same product object, so it has to come after the copy.
 */
#include "warehouse/import/goods_import.h"

#include "warehouse/frame/program.h"
#include "warehouse/import/item_import.h"
#include "warehouse/import/record_tables.h"
#include "warehouse/parts/item_pictures.h"
#include "warehouse/products/products.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <array>
#include <string>
#include <vector>

namespace hostimport {
namespace {

// A line of the file as read, before the product takes it.
struct GoodsLine {
    std::string code, symbol, name, classCode, stdValue, tare, unit, picture, memo1, stockNo;
};

const std::array<FieldRow<GoodsLine>, 10> kGoodsFields{{
    {1, &GoodsLine::code},
    {2, &GoodsLine::symbol},
    {3, &GoodsLine::name},
    {4, &GoodsLine::classCode},
    {5, &GoodsLine::stdValue},
    {6, &GoodsLine::tare},
    {7, &GoodsLine::unit},
    {8, &GoodsLine::picture},
    {9, &GoodsLine::memo1},
    {10, &GoodsLine::stockNo},
}};

// Kept apart from the other checks so that the message for a blank code can come between this one
// and theirs.
const CheckRow<GoodsLine> kCodeCheck{&GoodsLine::code, CheckTest::MaxBytes, 16, "製品コード", CheckTail::Over};
// Standard value, tare, picture, memo and stock number have no row here, so their length or format
// never rejects a record by these tables.
const std::vector<CheckRow<GoodsLine>> kGoodsChecks = {
    {&GoodsLine::symbol, CheckTest::MaxBytes, 32, "製品記号", CheckTail::Over},
    {&GoodsLine::name, CheckTest::MaxBytes, 50, "製品名称", CheckTail::Over},
    {&GoodsLine::classCode, CheckTest::MaxBytes, 3, "製品分類コード", CheckTail::Over},
    {&GoodsLine::unit, CheckTest::MaxChars, 10, "製品単位コード", CheckTail::Over},
};
constexpr std::size_t kMemoCharacters = 32;

// The first n characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t n)
{
    std::size_t seen = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut never splits
    // one. With n = 2, "aあb" is cut at byte 4, where the third character starts, and gives "aあ". A
    // text of n characters or fewer comes back whole.
    for (std::size_t at = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == n) return text.substr(0, at);
    return text;
}

std::string codeText(const std::string& code)
{
    return "製品コード[" + code + "]";
}

}  // namespace

struct GoodsImport::Objects {
    products::Cls_ProductM product;
    parts::ItemPictures pictures;
};

namespace {

class GoodsStep : public DisplayedStep {
public:
    GoodsStep(GoodsImport::Objects& o, const KindImport::CountsDisplay& display) : DisplayedStep(display), o_(o) {}

    StoreResult store(const PlacedFields& fields, std::int32_t) override
    {
        GoodsLine line;
        PlaceRecordFields<GoodsLine>(line, kGoodsFields, fields);
        // Must run before the fields are copied, since it may also shorten line.memo1.
        if (std::string failures = CheckGoodsRecord(line); !failures.empty())
            return {.outcome = Stored::Rejected, .reason = std::move(failures)};
        // One product object serves every record, so each field set here replaces what the record
        // before left, including the cell number and scale mode, which the file does not supply.
        products::Cls_ProductM& p = o_.product;
        p.TableName = "t_goods";
        p.Code = line.code;
        p.symbol = line.symbol;
        p.Name = line.name;
        p.Clscode = line.classCode;
        p.Std_Value = values::RoundQty(values::ToDoubleOrZero(line.stdValue), values::kPartsQty);
        p.Tare_Value = values::RoundQty(values::ToDoubleOrZero(line.tare), values::kPartsQty);
        p.UnitCode = values::UnitCodeOf(line.unit);
        p.PicPath = line.picture;
        p.memo1 = line.memo1;
        p.StockNo = line.stockNo;
        p.CellNo.clear();
        p.Scale_Mode = "0";
        // 1 means the product was written; -2 gets its own message, and any other result is
        // reported as an existing code.
        const std::int32_t added = p.ReplaceImported();
        if (added == -2) return {.outcome = Stored::Rejected, .reason = codeText(line.code) + "データ追加中エラーが発生しました！"};
        if (added != 1) return {.outcome = Stored::Rejected, .reason = codeText(line.code) + "が既に存在しています！"};
        StoreResult result{.outcome = Stored::Added, .reason = {}};
        if (!StoreGoodsPicture(result.warning)) return {.outcome = Stored::Rejected, .reason = kRecordNotWritten};
        return result;
    }

    std::int32_t blockConnection() const override { return o_.product.connection(); }

    std::string fieldLabel(int fieldNumber) const override
    {
        std::vector<CheckRow<GoodsLine>> checks = kGoodsChecks;
        checks.push_back(kCodeCheck);
        return FieldCaption<GoodsLine>(fieldNumber, kGoodsFields, checks, *this);
    }

private:
    // The record's failures in their order, each ended by "；"; a memo
    // too long is cut to its first 32 characters instead.
    static std::string CheckGoodsRecord(GoodsLine& line)
    {
        std::string failures = CheckRecordFields<GoodsLine>(line, std::span(&kCodeCheck, 1));
        // With no code to show, the message carries the name so that the record can still be
        // found.
        if (line.code.empty()) failures += "製品コード[:" + line.name + "]は空白です。；";
        failures += CheckRecordFields<GoodsLine>(line, kGoodsChecks);
        // The limit is tested on ByteLength but the cut counts characters, so a memo over the
        // limit with 32 characters or fewer stays as it is.
        if (values::ByteLength(line.memo1) > static_cast<std::int32_t>(kMemoCharacters))
            line.memo1 = firstCharacters(line.memo1, kMemoCharacters);
        return failures;
    }

    // The picture the line names, shrunk into 100 x 100 and stored as the
    // product's first picture. A picture that cannot be read stores none
    // and leaves the product added; false only when storing failed.
    bool StoreGoodsPicture(std::string& warning)
    {
        const products::Cls_ProductM& p = o_.product;
        const frame::RootPaths& paths = frame::program().paths;
        // An empty path or Temp0.bmp in either of these places counts as no picture, and the
        // record passes without a warning.
        if (p.PicPath.empty() || p.PicPath == paths.root + "Tmp\\Temp0.bmp" || p.PicPath == paths.tmp + "Temp0.bmp")
            return true;
        std::string reason;
        const std::optional<std::string> file = PictureFileOf(p.PicPath, reason);
        if (!file) {
            warning = reason;
            return true;
        }
        std::optional<parts::ItemPicture> picture = parts::ChooseItemPicture(*file, reason);
        if (!picture) return true;
        return o_.pictures.StoreItemPictures(p.Code, p.symbol, {std::move(*picture), std::nullopt}) > 0;
    }

    GoodsImport::Objects& o_;
};

}  // namespace

// Defined here, where Objects is a complete type, because destroying the owned object needs its
// definition.
GoodsImport::GoodsImport() = default;
GoodsImport::~GoodsImport() = default;

bool GoodsImport::GoodsGet()
{
    // Created on the first call and kept for later ones; the step holds only a reference to it.
    if (!objects_) objects_ = std::make_unique<Objects>();
    GoodsStep step(*objects_, display_);
    // True once at least one file was read, whatever became of its records.
    return RunHostFiles(HostImportFileOf(ImportKind::Goods), step, counts_).filesRead > 0;
}

}  // namespace hostimport
