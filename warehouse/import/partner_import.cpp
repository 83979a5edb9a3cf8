/*
 * Imports the host's two partner files, Dest and Supply, along one path: the kind picks a row of
 * kPartnerKinds and one of the two master records, and a PartnerStep built from both goes to
 * RunHostFile. Per line the step fills the record from kPartnerFields, runs the checks, then tries
 * AddNew and, where that answers 0, Update. The record is reused from line to line, so it is
 * blanked after each.
 */
#include "warehouse/import/partner_import.h"

#include "warehouse/import/record_tables.h"
#include "warehouse/masters/masters.h"
#include "warehouse/values/captions.h"

#include <array>
#include <string>
#include <vector>

namespace hostimport {
namespace {

using Partner = masters::MasterRecord<masters::PartnerFields>;
using Fields = masters::PartnerFields;

// What makes the two imports differ.
struct PartnerKind {
    ImportKind kind;
    HostFileTexts texts;
    const char* codeCaption;
    const char* nameCaption;
    bool userCaptions;  // the captions pass through the plant's own field words
    // In bytes, not characters: an 11-byte person is refused for Dest and passes for Supply.
    std::int32_t personLimit;
};

// partnerKind picks a row by position, so the Dest row must stay first and the Supply row second.
constexpr std::array<PartnerKind, 2> kPartnerKinds{{
    {.kind = ImportKind::Dest,
     .texts = {.noPath = "出庫先データ受信ファイルが設定されていません！",
               .noColumns = "出庫先データの受信項目が設定されていません！"},
     .codeCaption = "出庫先コード",
     .nameCaption = "出庫先名称",
     .userCaptions = false,
     .personLimit = 10},
    {.kind = ImportKind::Supply,
     .texts = {.noPath = "仕入先データ受信ファイルが設定されていません！",
               .noColumns = "仕入先データの受信項目が設定されていません！"},
     .codeCaption = "仕入先コード",
     .nameCaption = "仕入先名称",
     .userCaptions = true,
     .personLimit = 12},
}};

// One table serves filling the record, blanking it and looking up a field's caption, so a new
// column belongs here as well as in partnerChecks.
const std::array<FieldRow<Fields>, 9> kPartnerFields{{
    {1, &Fields::Code},
    {2, &Fields::Name},
    {3, &Fields::Person},
    {4, &Fields::PostNo},
    {5, &Fields::Address},
    {6, &Fields::Tel},
    {7, &Fields::Fax},
    {8, &Fields::Email},
    {9, &Fields::Memo},
}};

// The checks in the order their failures are told; code, name and person
// take the kind's captions and limit.
std::vector<CheckRow<Fields>> partnerChecks(const PartnerKind& k)
{
    auto caption = [&](const char* c) { return k.userCaptions ? values::UserFieldCaption(c) : std::string(c); };
    return {
        {&Fields::Code, CheckTest::Present, 0, caption(k.codeCaption), CheckTail::Missing},
        {&Fields::Code, CheckTest::MaxBytes, 8, caption(k.codeCaption), CheckTail::Over},
        {&Fields::Name, CheckTest::MaxBytes, 40, caption(k.nameCaption), CheckTail::Over},
        {&Fields::Person, CheckTest::MaxBytes, k.personLimit, "担当者名", CheckTail::Over},
        {&Fields::PostNo, CheckTest::MaxBytes, 7, "郵便番号", CheckTail::Over},
        {&Fields::Address, CheckTest::MaxBytes, 50, "住所", CheckTail::Over},
        {&Fields::Tel, CheckTest::MaxBytes, 12, "電話番号", CheckTail::Error},
        {&Fields::Fax, CheckTest::MaxBytes, 12, "FAX番号", CheckTail::Over},
        {&Fields::Email, CheckTest::MaxBytes, 32, "E-Mailアドレス", CheckTail::Error},
        {&Fields::Memo, CheckTest::MaxBytes, 32, "備考", CheckTail::Error},
    };
}

const PartnerKind& partnerKind(ImportKind kind)
{
    // Every kind but Dest gets the Supply row. The choice of record in run follows the same test,
    // so the two must change together.
    return kPartnerKinds[kind == ImportKind::Dest ? 0 : 1];
}

}  // namespace

struct PartnerImport::Objects {
    masters::Cls_Dest dest;
    masters::Cls_Supply supply;
};

namespace {

// One line: a new code is added, a known one has its other columns
// replaced; a write the database refused counts as an error.
class PartnerStep : public DisplayedStep {
public:
    PartnerStep(Partner& record, const PartnerKind& kind, const KindImport::CountsDisplay& display)
        : DisplayedStep(display), record_(record), checks_(partnerChecks(kind))
    {
    }

    StoreResult store(const PlacedFields& fields, std::int32_t) override
    {
        // The destructor runs on every way out, refusals included, so a column the next line lacks
        // can't inherit this line's value. The returned result is built before it runs.
        struct Clear {
            Partner& r;
            ~Clear() { PlaceRecordFields<Fields>(r, kPartnerFields, {}); }
        } clear{record_};
        PlaceRecordFields<Fields>(record_, kPartnerFields, fields);
        if (std::string failures = CheckRecordFields<Fields>(record_, checks_); !failures.empty())
            return {.outcome = Stored::Rejected, .reason = std::move(failures)};
        // 1 means added; 0 leads on to Update, which must answer 1. With any other answer, such as
        // -1, Update isn't tried and the line is rejected.
        const std::int32_t added = record_.AddNew();
        if (added == 1) return {.outcome = Stored::Added, .reason = {}};
        if (added == 0 && record_.Update() == 1) return {.outcome = Stored::Updated, .reason = {}};
        return {.outcome = Stored::Rejected, .reason = kRecordNotWritten};
    }

    std::int32_t blockConnection() const override { return record_.connection(); }

    std::string fieldLabel(int fieldNumber) const override
    {
        return FieldCaption<Fields>(fieldNumber, kPartnerFields, checks_, *this);
    }

private:
    // Borrowed from the import's Objects, which must outlive the step; run keeps the step as a
    // local.
    Partner& record_;
    std::vector<CheckRow<Fields>> checks_;
};

}  // namespace

PartnerImport::PartnerImport() = default;
// Defined here because destroying objects_ needs Objects as a complete type.
PartnerImport::~PartnerImport() = default;

bool PartnerImport::DestGet()
{
    return run(ImportKind::Dest);
}

bool PartnerImport::SupplyGet()
{
    return run(ImportKind::Supply);
}

bool PartnerImport::run(ImportKind kind)
{
    // Made on the first run and kept, so later runs of either kind reuse both records.
    if (!objects_) objects_ = std::make_unique<Objects>();
    const PartnerKind& k = partnerKind(kind);
    // The cast gives both arms the type Partner&; dest and supply are of different classes, and
    // the reference avoids a copy.
    Partner& record = kind == ImportKind::Dest ? static_cast<Partner&>(objects_->dest) : objects_->supply;
    PartnerStep step(record, k, display_);
    return RunHostFile(HostImportFileOf(kind), k.texts, step, counts_);
}

}  // namespace hostimport
