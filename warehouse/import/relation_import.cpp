#include "warehouse/import/relation_import.h"

#include "warehouse/import/record_tables.h"
#include "warehouse/products/products.h"
#include "warehouse/values/text.h"

#include <array>
#include <string>
#include <vector>

namespace hostimport {
namespace {

// A line of the file as read, before the recipe line takes it; fields 6
// and 7 are accepted and not stored.
struct RelationLine {
    std::string product, material, quantity, modeFlag, memo1, unused6, unused7;
};

const std::array<FieldRow<RelationLine>, 7> kRelationFields{{
    {1, &RelationLine::product},
    {2, &RelationLine::material},
    {3, &RelationLine::quantity},
    {4, &RelationLine::modeFlag},
    {5, &RelationLine::memo1},
    {6, &RelationLine::unused6},
    {7, &RelationLine::unused7},
}};

const std::vector<CheckRow<RelationLine>> kCodeChecks = {
    {&RelationLine::product, CheckTest::MaxBytes, 16, "製品コード", CheckTail::Over},
    {&RelationLine::material, CheckTest::MaxBytes, 32, "原材料コード", CheckTail::Over},
};
const std::vector<CheckRow<RelationLine>> kTextChecks = {
    {&RelationLine::modeFlag, CheckTest::MaxBytes, 1, "作業形態", CheckTail::Over},
    {&RelationLine::memo1, CheckTest::MaxBytes, 32, "コメント", CheckTail::Over},
};
constexpr std::int16_t kImportedLink = 2;

}  // namespace

struct RelationImport::Objects {
    products::Cls_Relation relation;
};

namespace {

class RelationStep : public DisplayedStep {
public:
    RelationStep(RelationImport::Objects& o, const KindImport::CountsDisplay& display) : DisplayedStep(display), o_(o)
    {
    }

    StoreResult store(const PlacedFields& fields, std::int32_t) override
    {
        RelationLine line;
        PlaceRecordFields<RelationLine>(line, kRelationFields, fields);
        products::Cls_Relation& r = o_.relation;
        // The order number runs on while the product stays the same, the
        // lines of a refused record included.
        if (line.product != r.PCode) {
            r.PCode = line.product;
            r.Order = 1;
        } else {
            ++r.Order;
        }
        r.PType.clear();
        r.CCode = line.material;
        r.CType.clear();
        r.ModeFlg = line.modeFlag;
        r.memo1 = line.memo1;
        r.Relat = kImportedLink;
        r.Num = values::RoundQty(values::ToDoubleOrZero(line.quantity), values::kGoodsQty);
        std::string failures = CheckRecordFields<RelationLine>(line, kCodeChecks);
        if (r.Num < 0) failures += CheckFailureText("原材料数", NumberText(r.Num), CheckTail::Over);
        failures += CheckRecordFields<RelationLine>(line, kTextChecks);
        if (!failures.empty()) return {.outcome = Stored::Rejected, .reason = std::move(failures)};
        r.MaxNum = r.Num;
        r.MinNum = r.Num;
        const std::int32_t added = r.AddNew(false, true);
        if (added == 1) return {.outcome = Stored::Added, .reason = {}};
        const std::string product = "製品コード[" + line.product + "]";
        if (added == -2) return {.outcome = Stored::Rejected, .reason = product + "データ追加中エラーが発生しました！"};
        return {.outcome = Stored::Rejected,
                .reason = product + "原材料コード[" + line.material + "]が既に存在しています！"};
    }

    std::int32_t blockConnection() const override { return o_.relation.connection(); }
    // The deletion of every recipe stands or falls with the file's lines.
    std::size_t blockLines() const override { return kWholeFile; }
    bool openBlock() override
    {
        o_.relation.DelAllData();
        deleted_ = true;
        return true;
    }
    bool deletionLeft() const { return !deleted_; }

    std::string fieldLabel(int fieldNumber) const override
    {
        std::vector<CheckRow<RelationLine>> checks = kCodeChecks;
        checks.insert(checks.end(), kTextChecks.begin(), kTextChecks.end());
        return FieldCaption<RelationLine>(fieldNumber, kRelationFields, checks, *this);
    }

private:
    RelationImport::Objects& o_;
    bool deleted_ = false;
};

}  // namespace

RelationImport::RelationImport() = default;
RelationImport::~RelationImport() = default;

bool RelationImport::RelationGet()
{
    if (!objects_) objects_ = std::make_unique<Objects>();
    RelationStep step(*objects_, display_);
    const bool read = RunHostFile(HostImportFileOf(ImportKind::Relation),
                                  kFileNotFoundTexts, step, counts_);
    // A file without a recipe line still replaces the recipes, once found.
    if (read && step.deletionLeft()) objects_->relation.DelAllData();
    return read;
}

}  // namespace hostimport
