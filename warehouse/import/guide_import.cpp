#include "warehouse/import/guide_import.h"

#include "platform/text.h"
#include "platform/ui/message.h"
#include "platform/vb.h"
#include "warehouse/exchange/get_data.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/import/guide_checks.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace hostimport {
namespace {

using Record = exchange::Cls_GetData;

struct GuideSide {
    ImportKind parts, products;
    const char* partsMode;  // [FACTGETSET]
    const char* productsMode;
    const char* noPath;
    const char* noColumns;
    const char* refused;  // the write refused or failed
    std::int16_t checkKind;
    ResultFrame counters;
};

constexpr std::array<GuideSide, 2> kGuideSides{{
    {.parts = ImportKind::InPlanParts,
     .products = ImportKind::InPlanProducts,
     .partsMode = "IIPMODE",
     .productsMode = "IIGPMODE",
     .noPath = "入庫データ受信ファイルが設定されていません！",
     .noColumns = "入庫データの受信項目が設定されていません！",
     .refused = "が既に存在しています！",
     .checkKind = kGuideIn,
     .counters = ResultFrame::In},
    {.parts = ImportKind::OutPlanParts,
     .products = ImportKind::OutPlanProducts,
     .partsMode = "IOPMODE",
     .productsMode = "IOGPMODE",
     .noPath = "出庫指示データ受信ファイルが設定されていません！",
     .noColumns = "出庫データの受信項目が設定されていません！",
     .refused = "データが既に存在しています！",
     .checkKind = kGuideOut,
     .counters = ResultFrame::Out},
}};

// How a field of the file is stored in the record.
enum class Store { AsRead, OrderNo, Date, IfGiven, Warehouse, YqOnly, Nothing };

struct GuideField {
    std::string Record::*in;
    Store inStore;
    std::string Record::*out;
    Store outStore;
};

// By field number, from 1.
const std::array<GuideField, 23> kGuideFields{{
    {&Record::OrderNo, Store::OrderNo, &Record::OrderNo, Store::OrderNo},
    {&Record::GroupNo, Store::AsRead, &Record::GroupNo, Store::AsRead},
    {&Record::Index, Store::AsRead, &Record::Index, Store::AsRead},
    {&Record::OrderDate, Store::Date, &Record::OrderDate, Store::Date},
    {&Record::Supply_Code, Store::IfGiven, &Record::Dest_Code, Store::IfGiven},
    {&Record::LotNo, Store::AsRead, &Record::LotNo, Store::AsRead},
    {&Record::Period, Store::AsRead, &Record::Period, Store::AsRead},
    {&Record::Item_Code, Store::AsRead, &Record::Item_Code, Store::AsRead},
    {&Record::Item_Type, Store::IfGiven, &Record::Item_Type, Store::IfGiven},
    {&Record::Stock_No, Store::Warehouse, &Record::Stock_No, Store::Warehouse},
    {&Record::Cell_No, Store::AsRead, &Record::Cell_No, Store::AsRead},
    {&Record::Mix_No, Store::AsRead, &Record::Mix_No, Store::AsRead},
    {&Record::Number, Store::AsRead, &Record::Number, Store::AsRead},
    {&Record::Reason_Code, Store::AsRead, &Record::Reason_Code, Store::AsRead},
    {&Record::memo1, Store::AsRead, &Record::Content, Store::AsRead},
    {&Record::Memo2, Store::AsRead, &Record::memo1, Store::AsRead},
    {&Record::Memo3, Store::AsRead, &Record::Memo2, Store::AsRead},
    {&Record::Memo4, Store::AsRead, &Record::Memo3, Store::AsRead},
    {&Record::Memo5, Store::YqOnly, &Record::Memo4, Store::AsRead},
    {&Record::Memo6, Store::YqOnly, &Record::Memo5, Store::YqOnly},
    {&Record::Memo7, Store::YqOnly, &Record::Memo6, Store::YqOnly},
    {&Record::Memo8, Store::YqOnly, &Record::Memo7, Store::YqOnly},
    {nullptr, Store::Nothing, &Record::Memo8, Store::YqOnly},
}};
constexpr std::size_t kAlwaysStoredFields = 18;

std::string today(const char* format)
{
    const platform::LocalTime t = frame::program().clock->now();
    char text[16];
    std::snprintf(text, sizeof text, format, t.year, t.month, t.day);
    return text;
}

void storeField(Record& r, const GuideField& f, bool goodsOut, const std::string& value)
{
    std::string Record::*field = goodsOut ? f.out : f.in;
    const Store how = goodsOut ? f.outStore : f.inStore;
    if (!field) return;
    switch (how) {
        case Store::AsRead:
            r.*field = value;
            break;
        case Store::OrderNo:
            r.*field = value.empty() ? today("%04d%02d%02d") : value;
            break;
        case Store::Date: {
            std::string date = value;
            if (date.empty() || !values::NormalizeDateText(date, false) || date.empty()) date = today("%04d-%02d-%02d");
            r.*field = date;
            break;
        }
        case Store::IfGiven:
            if (!value.empty()) r.*field = value;
            break;
        case Store::Warehouse:
            r.*field = value.size() == 1 && value[0] >= '0' && value[0] <= '9' ? "0" + value : value;
            break;
        case Store::YqOnly:
            if (yqEdition()) r.*field = value;
            break;
        case Store::Nothing:
            break;
    }
}

// During a silent run every box is answered with its default button and
// written to the task log instead, so that nothing waits for a person.
class SilentBoxes : public platform::ui::MessageResponder {
public:
    explicit SilentBoxes(bool silent) : previous_(silent ? platform::ui::setResponder(this) : nullptr), on_(silent) {}
    ~SilentBoxes() override
    {
        if (on_) platform::ui::setResponder(previous_);
    }
    platform::ui::Button answer(const platform::ui::MessageRequest& request) override
    {
        frame::LogLine(frame::kLogError, request.text);
        return request.defaultButton;
    }

private:
    platform::ui::MessageResponder* previous_;
    bool on_;
};

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

struct GuideImport::Objects {
    exchange::Cls_GetData record;
    stores::Cls_Stock stock;
    goodsin::Cls_Input input;
    goodsout::Cls_Output output;
    GuideChecks checks{record, stock, input, GuideCaptions::fromSettings()};
};

namespace {

// The per-record flow of one direction.
class GuideStep : public RecordStep {
public:
    GuideStep(GuideImport::Objects& o, const GuideSide& side, bool goodsOut, std::int16_t dataType, std::string mode,
              bool silent, std::function<void(const ImportCounts&)> show)
        : o_(o),
          side_(side),
          goodsOut_(goodsOut),
          dataType_(dataType),
          mode_(std::move(mode)),
          silent_(silent),
          show_(std::move(show))
    {
    }

    StoreResult store(const PlacedFields& fields, std::int32_t lineNumber) override
    {
        return take(fields, lineNumber, false);
    }

    // A new line of append mode whose order the block has locked, checked
    // by what the run has read so far, waits to be inserted with the
    // others; any other line is stored on its own.
    StoreResult hold(const PlacedFields& fields, std::int32_t lineNumber) override
    {
        if (yqEdition() || mode_ != "0") return direct();
        o_.checks.setRememberedOnly(true);
        struct Off {
            GuideChecks& c;
            ~Off() { c.setRememberedOnly(false); }
        } off{o_.checks};
        try {
            return take(fields, lineNumber, true);
        } catch (const GuideChecks::NotRemembered&) {
            return direct();
        }
    }
    bool writeHeld() override { return o_.record.WriteHeldLines(); }
    // Held lines that did not stand give their numbers back.
    void heldWritten(bool stood) override
    {
        if (!stood)
            for (const auto& [order, first] : heldFrom_) nextIndexes_[order] = first;
        heldFrom_.clear();
    }

    std::int32_t blockConnection() const override { return o_.record.connection(); }
    void forgetUnwritten() override
    {
        partnersAdded_.clear();
        nextIndexes_.clear();
        heldFrom_.clear();
        o_.record.DropHeldLines();
    }
    // An order's lock and its highest line are read once a block: the lock
    // lasts until the block's commit, so no other writer adds a line to the
    // order meanwhile.
    bool openBlock() override
    {
        nextIndexes_.clear();
        heldFrom_.clear();
        o_.record.DropHeldLines();  // none of a run a fault ended
        return true;
    }

    void showCounts(const ImportCounts& counts) override
    {
        if (!silent_) show_(counts);
    }

    std::string fieldLabel(int fieldNumber) const override
    {
        if (fieldNumber >= 1 && static_cast<std::size_t>(fieldNumber) <= kGuideFields.size()) {
            const GuideField& f = kGuideFields[static_cast<std::size_t>(fieldNumber) - 1];
            if (std::string Record::*field = goodsOut_ ? f.out : f.in)
                return o_.checks.FieldLabel(field, side_.checkKind);
        }
        return RecordStep::fieldLabel(fieldNumber);
    }

private:
    static StoreResult rejected(std::string reason)
    {
        return {.outcome = Stored::Rejected, .reason = std::move(reason)};
    }
    static StoreResult direct() { return {.outcome = Stored::Direct, .reason = {}}; }

    // The line's fields, location and write; holding, the write is only
    // kept back (see hold).
    StoreResult take(const PlacedFields& fields, std::int32_t lineNumber, bool holding)
    {
        struct Clear {
            GuideChecks& c;
            ~Clear() { c.ClearGuideRecord(); }
        } clear{o_.checks};
        Record& r = o_.record;
        for (std::size_t n = 1; n <= kGuideFields.size(); ++n) {
            if (n < fields.size() && fields[n])
                storeField(r, kGuideFields[n - 1], goodsOut_, platform::vb::Trim(*fields[n]));
            else if (n <= kAlwaysStoredFields)
                storeField(r, kGuideFields[n - 1], goodsOut_, {});
        }
        if (!goodsOut_) o_.checks.CorrectItemCode();
        if (!r.Item_Code.empty() && (goodsOut_ || dataType_ == kPartsData)) {
            const std::string refusal = goodsOut_ ? o_.checks.OutLocationStep(dataType_) : o_.checks.InLocationStep();
            if (!refusal.empty()) return rejected(refusal);
        } else if (r.Item_Code.empty() && yqEdition() && !r.OrderNo.empty()) {
            return deleteOrder(lineNumber);
        }
        r.ProcFlag = "1";
        return write(holding);
    }

    // The edition YQ's order line without an item: the order's unprocessed
    // lines go; lines a terminal holds or finished stay, and are logged.
    StoreResult deleteOrder(std::int32_t lineNumber)
    {
        nextIndexes_.erase(o_.record.OrderNo);
        const std::int32_t kept = o_.record.DeleteOpenPlanByOrderno(!goodsOut_);
        if (kept < 0) return rejected(side_.refused);
        if (kept > 0)
            frame::LogLine(frame::kLogWarning,
                           RecordMessage(lineNumber, "伝票番号[" + o_.record.OrderNo + "]の作業中の明細" +
                                                         std::to_string(kept) + "件は削除しません"));
        return {};
    }

    // The line's number, checks and write in one transaction (the frame's
    // block, which this joins): the order stays locked from reading its
    // next free number to the insert.
    StoreResult write(bool holding)
    {
        Record& r = o_.record;
        // Held, the line runs no statement: its write joins the block later.
        std::optional<frame::TransactionScope> scope;
        if (!holding) scope.emplace(r.connection(), frame::Claim::Write);
        // The order's next line number, read under its lock when the block
        // has not locked the order yet; a refused line takes its lock back
        // with its savepoint, so its order is read again.
        std::optional<OrderLock> lock;
        if ((mode_ == "0" || r.Index.empty()) && !r.OrderNo.empty()) {
            lock.emplace(nextIndexes_, r.OrderNo);
            if (!lock->held()) {
                if (holding) return direct();
                goodslines::GoodsLine& line = goodsOut_ ? static_cast<goodslines::GoodsLine&>(o_.output) : o_.input;
                line.OrderNo = r.OrderNo;
                const std::int16_t next = line.GetMaxIndex();
                if (next <= 0) return rejected(side_.refused);
                lock->take(next);
            }
            if (lock->next() > INT16_MAX) return rejected(side_.refused);
            r.Index = std::to_string(lock->next());
        } else if (holding) {
            return direct();
        }
        if (std::string failed = o_.checks.CheckGuideRecord(side_.checkKind) + o_.checks.FileNameCheck(side_.checkKind);
            !failed.empty())
            return rejected(failed);
        if (std::string missing = o_.checks.MasterCheck(dataType_); !missing.empty()) return rejected(missing);
        // A partner code is added to its master once a run, and counts as
        // added once the write that added it stands.
        const std::string partner = platform::vb::Trim(goodsOut_ ? r.Dest_Code : r.Supply_Code);
        const bool newPartner = !partner.empty() && !partnersAdded_.contains(partner);
        if (holding) {
            if (newPartner || !r.HoldLine(goodsOut_)) return direct();
            heldFrom_.emplace(r.OrderNo, lock->next());
            lock->used();
            return {.outcome = Stored::Held, .reason = {}};
        }
        if (r.AddNew(mode_, goodsOut_) <= 0) return rejected(side_.refused);
        if (newPartner) {
            if (goodsOut_)
                r.AddToDest();
            else
                r.AddToSupply();
        }
        if (!scope->Commit()) return rejected(side_.refused);
        if (newPartner) partnersAdded_.insert(partner);
        if (lock)
            lock->used();
        else
            nextIndexes_.erase(r.OrderNo);  // a line of its own number: the order is read again
        return {};
    }

    // The next line numbers of the orders the open block has locked.
    using NextIndexes = std::map<std::string, std::int32_t>;
    // One line's use of its order's number: kept for the block's next line
    // of the order once the line is written, forgotten when the line took
    // the lock itself and is refused.
    class OrderLock {
    public:
        OrderLock(NextIndexes& indexes, std::string order) : indexes_(indexes), order_(std::move(order))
        {
            const auto known = indexes_.find(order_);
            if (known != indexes_.end()) next_ = known->second;
        }
        ~OrderLock()
        {
            if (!written_ && taken_) indexes_.erase(order_);
        }
        OrderLock(const OrderLock&) = delete;
        OrderLock& operator=(const OrderLock&) = delete;
        bool held() const { return next_ > 0; }
        std::int32_t next() const { return next_; }
        void take(std::int32_t next)
        {
            next_ = next;
            taken_ = true;
        }
        void used()
        {
            written_ = true;
            indexes_[order_] = next_ + 1;
        }

    private:
        NextIndexes& indexes_;
        std::string order_;
        std::int32_t next_ = 0;
        bool taken_ = false;
        bool written_ = false;
    };

    GuideImport::Objects& o_;
    const GuideSide& side_;
    bool goodsOut_;
    std::int16_t dataType_;
    std::string mode_;
    bool silent_;
    std::function<void(const ImportCounts&)> show_;
    std::set<std::string> partnersAdded_;
    NextIndexes nextIndexes_;
    // The first number each order's held lines took.
    std::map<std::string, std::int32_t> heldFrom_;
};

}  // namespace

GuideImport::GuideImport() = default;
GuideImport::~GuideImport() = default;

bool GuideImport::InGuideGet(bool bSilent, std::int16_t DataType)
{
    return run(false, bSilent, DataType);
}

bool GuideImport::OutGuideGet(bool bSilent, std::int16_t DataType)
{
    return run(true, bSilent, DataType);
}

std::string GuideImport::OutGuideWorkFile()
{
    return frame::program().paths.tmp + "OTmp.csv";
}

bool GuideImport::run(bool goodsOut, bool bSilent, std::int16_t DataType)
{
    SilentBoxes silentBoxes(bSilent);
    // The record objects take the program's connection when first used.
    if (!objects_) objects_ = std::make_unique<Objects>();
    const GuideSide& side = kGuideSides[goodsOut ? 1 : 0];
    const HostImportFile& kind = HostImportFileOf(DataType == kPartsData ? side.parts : side.products);
    ImportCounts& counts = goodsOut ? outCounts_ : inCounts_;
    auto show = [&](const ImportCounts& c) {
        if (display_) display_(side.counters, c);
    };

    const std::string path = ReadImportPath(kind);
    if (path.empty()) {
        frame::ErrorBox(side.noPath);
        return false;
    }
    const std::optional<std::vector<int>> list = ReadColumnListReported(kind);
    if (!list) return false;
    const std::vector<int>& columns = *list;
    if (columns.empty()) {
        frame::ErrorBox(side.noColumns);
        return false;
    }
    const std::optional<ImportSource> source = FetchImportFile(path);
    if (!source) return false;
    const bool zoreOut = goodsOut && frame::program().EditionKey == "ZORE";
    const std::optional<std::vector<ClaimedFile>> taken =
        TakeHostFiles(source->file, watching_ ? &watches_[static_cast<int>(kind.kind)] : nullptr);
    if (!taken) return false;
    if (taken->empty()) {
        if (zoreOut) {
            // No new file from the host: the work file of an earlier run is
            // never read again.
            values::TryDeleteFile(OutGuideWorkFile());
            ConvertOutGuideFile(source->file, OutGuideWorkFile(), bSilent);
        }
        frame::ErrorBox("ファイル" + (zoreOut ? OutGuideWorkFile() : source->file) + "が存在していません！");
        return false;
    }
    ImportErrorLog log(kind);
    bool logMade = false;
    const std::string writeMode =
        frame::program().settings.text("FACTGETSET", DataType == kPartsData ? side.partsMode : side.productsMode);
    for (ClaimedFile claimed : *taken) {
        // The file read: the claimed one, or in the edition ZORE its
        // conversion (made again on a resumed run, the same each time).
        ClaimedFile reading = claimed;
        if (zoreOut) {
            const std::string work = OutGuideWorkFile();
            values::TryDeleteFile(work);
            ConvertOutGuideFile(claimed.work, work, bSilent);
            if (!values::PathExists(work)) {
                GiveBackClaim(claimed);
                frame::ErrorBox("ファイル" + work + "が存在していません！");
                continue;
            }
            reading.work = work;
        }
        const std::string bytes = ReadClaimedBytes(reading);
        if (bytes.empty() && !claimed.resumed()) {
            // An empty file is received as nothing and stays as it came.
            GiveBackClaim(claimed);
            if (!logMade) log.remove();
            continue;
        }
        if (!logMade) {
            log.reset();
            counts = {};
            show(counts);
            objects_->checks.StartRun();
            logMade = true;
        }
        if (claimed.resumed()) TellResumed(log, claimed);
        GuideStep step(*objects_, side, goodsOut, DataType, writeMode, bSilent, show);
        // The received file is done to its end, also when a conversion of
        // its first line was read.
        const std::optional<FileStamp> received = StampOf(claimed.work);
        const std::uint64_t upTo = zoreOut ? (received ? received->size : 0) : claimed.bytesDone + bytes.size();
        if (!ReadClaimedFile(kind, claimed, bytes, columns, step, log, counts)) continue;
        if (source->fromFtp)
            GiveBackClaim(claimed);
        else
            EndClaim(claimed, upTo, {}, bSilent);
    }
    log.close();
    show(counts);
    return true;
}

std::string GuideImport::ConvertOutGuideFile(const std::string& received, const std::string& work, bool bSilent)
{
    if (!values::PathExists(received)) {
        if (!bSilent) frame::WarningBox("データファイルは存在しない");
        return {};
    }
    std::string line = readBytes(received);
    if (line.empty()) return {};
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();

    // The records' fields by their byte positions: a header's H1, H2 and
    // date, a detail's D1 to D4, with the gaps between them. They go into
    // the work file as the host wrote them, so that bytes which are no text
    // reach the import's checks, which refuse the line naming the field.
    static const std::vector<int> kHeader = {3, 9, 6, 3, 12, 6};
    static const std::vector<int> kDetail = {3, 2, 13, 4, 6, 5};
    constexpr std::size_t kRecordBytes = 128;
    auto trimmed = [](std::string_view bytes) {
        const std::size_t from = bytes.find_first_not_of(' ');
        return from == std::string_view::npos ? std::string_view()
                                              : bytes.substr(from, bytes.find_last_not_of(' ') - from + 1);
    };
    // A date of six single-byte characters; a blank never is a second byte.
    auto singleBytes = [](std::string_view bytes) {
        return std::none_of(bytes.begin(), bytes.end(),
                            [](char c) { return platform::text::isLeadByte(static_cast<std::uint8_t>(c)); });
    };
    std::string h1, h2, date, out;
    for (std::size_t k = 0; k < line.size() / kRecordBytes; ++k) {
        const std::string_view record = std::string_view(line).substr(k * kRecordBytes, kRecordBytes);
        if (record[0] == 'B') {
            const std::vector<std::string_view> f = cutFixedWidths(record, kHeader);
            h1 = trimmed(f[1]);
            h2 = f[3];
            const std::string d(f[5]);
            date = d.size() == 6 && singleBytes(d) ? d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2) : d;
        } else if (record[0] == 'D') {
            const std::vector<std::string_view> f = cutFixedWidths(record, kDetail);
            const std::string_view fields[] = {h2, h2, trimmed(f[2]), f[3], f[5], date, h1, f[1]};
            std::string joined;
            for (std::size_t i = 0; i < std::size(fields); ++i) {
                if (i > 0) joined += ',';
                joined += fields[i];
            }
            out += joined + "\r\n";
        }
    }
    const int slot = values::OpenFileSlot(work, values::kWriteNew);
    if (slot < 0) return {};
    *values::SlotFile(slot) << out;
    values::CloseFileSlot(slot);
    return work;
}

}  // namespace hostimport
