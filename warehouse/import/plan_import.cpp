/*
 * Turns the lines of a production-plan file into production orders. ProductGuideGet hands a
 * PlanStep to RunHostFile, and the step's store places a line's fields in a PlanLine, checks them
 * and adds the order through one Cls_produce object that PlanImport keeps. A line comes back as
 * added, or as rejected with the text for the user. The same field and check tables serve both the
 * storing and the field labels.
 */
#include "warehouse/import/plan_import.h"

#include "platform/vb.h"
#include "warehouse/import/record_tables.h"
#include "warehouse/production/produce.h"

#include <array>
#include <string>
#include <vector>

namespace hostimport {
namespace {

// A line of the file as read, before the order takes it.
struct PlanLine {
    std::string orderNo, product, orderDate, quantity, memo1, memo2, memo3;
};

// PlaceRecordFields and FieldCaption both work from these numbers, so renumbering a row moves the
// value and its label together.
const std::array<FieldRow<PlanLine>, 7> kPlanFields{{
    {1, &PlanLine::orderNo},
    {2, &PlanLine::product},
    {3, &PlanLine::orderDate},
    {4, &PlanLine::quantity},
    {5, &PlanLine::memo1},
    {6, &PlanLine::memo2},
    {7, &PlanLine::memo3},
}};

// Kept apart from kMemoChecks because store puts the quantity message between the two lists;
// merging them would change the order of a refusal's text.
const std::vector<CheckRow<PlanLine>> kPlanChecks = {
    {&PlanLine::orderNo, CheckTest::MaxBytes, 16, "伝票番号", CheckTail::Over},
    {&PlanLine::product, CheckTest::MaxBytes, 32, "製品コード", CheckTail::Over},
    {&PlanLine::orderDate, CheckTest::MaxBytes, 12, "予定日", CheckTail::Over},
};
const std::vector<CheckRow<PlanLine>> kMemoChecks = {
    {&PlanLine::memo1, CheckTest::MaxBytes, 50, "備考1", CheckTail::Over},
    {&PlanLine::memo2, CheckTest::MaxBytes, 50, "備考2", CheckTail::Over},
    {&PlanLine::memo3, CheckTest::MaxBytes, 50, "備考3", CheckTail::Over},
};

}  // namespace

struct PlanImport::Objects {
    production::Cls_produce order;
};

namespace {

class PlanStep : public DisplayedStep {
public:
    PlanStep(production::Cls_produce& order, const KindImport::CountsDisplay& display)
        : DisplayedStep(display), order_(order)
    {
    }

    StoreResult store(const PlacedFields& fields, std::int32_t) override
    {
        PlanLine line;
        PlaceRecordFields<PlanLine>(line, kPlanFields, fields);
        // The number the text begins with; 0 when it begins with none.
        const double quantity = platform::vb::Val(line.quantity);
        std::string failures = CheckRecordFields<PlanLine>(line, kPlanChecks);
        if (quantity < 0) failures += CheckFailureText("指示数", NumberText(quantity), CheckTail::Over);
        failures += CheckRecordFields<PlanLine>(line, kMemoChecks);
        // Up to here the order object is untouched, so a refused line changes nothing in it. The
        // reason joins the failures of the whole line, not just the first.
        if (!failures.empty()) return {.outcome = Stored::Rejected, .reason = std::move(failures)};
        production::Cls_produce& o = order_;
        o.TableName = "t_goods";
        o.OrderNo = line.orderNo;
        o.Item_Code = line.product;
        o.OrderDate = line.orderDate;
        o.RealNum = quantity;
        o.memo1 = line.memo1;
        o.Memo2 = line.memo2;
        o.Memo3 = line.memo3;
        o.Status = "0";
        // Asked once this line's item and quantity are set, because the object is reused and until
        // then still holds the values of an earlier line.
        o.Ebatchnum = o.GetBatchWeight();
        const std::int32_t added = o.AddNew(true, false);
        // 1 means stored and -2 a product code that the master lacks; any other answer is reported
        // as an order number already taken.
        if (added == 1) return {.outcome = Stored::Added, .reason = {}};
        if (added == -2)
            return {.outcome = Stored::Rejected,
                    .reason = "製品コード[" + line.product + "]は製品マスタデータベースにありません！"};
        return {.outcome = Stored::Rejected, .reason = "伝票番号[" + line.orderNo + "]が既に存在しています！"};
    }

    std::int32_t blockConnection() const override { return order_.connection(); }
    std::size_t blockLines() const override { return kWholeFile; }

    std::string fieldLabel(int fieldNumber) const override
    {
        std::vector<CheckRow<PlanLine>> checks = kPlanChecks;
        checks.insert(checks.end(), kMemoChecks.begin(), kMemoChecks.end());
        // The quantity has no row in either check list, so the copy gets one here to supply its
        // caption.
        checks.push_back({&PlanLine::quantity, CheckTest::EmptyOrNumeric, 0, "指示数", CheckTail::Over});
        return FieldCaption<PlanLine>(fieldNumber, kPlanFields, checks, *this);
    }

private:
    production::Cls_produce& order_;
};

}  // namespace

PlanImport::PlanImport() = default;
// Defined here, where Objects is a complete type, which the owning pointer needs to delete it.
PlanImport::~PlanImport() = default;

bool PlanImport::ProductGuideGet()
{
    if (!objects_) objects_ = std::make_unique<Objects>();
    PlanStep step(objects_->order, display_);
    return RunHostFile(HostImportFileOf(ImportKind::ProductPlan),
                       {.noPath = "生産指示データ受信ファイルが設定されていません！",
                        .noColumns = "生産指示データの受信項目が設定されていません！"},
                       step, counts_);
}

}  // namespace hostimport
