// One tick of the print-trigger service: list the Ini folder by kind, serve
// each request in listing order, then delete it, or move it aside when it
// could not be printed.
#include "warehouse/mainwindow/print_triggers.h"

#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodslines/result_labels.h"
#include "warehouse/goodsout/output.h"
#include "wmscore/triggers/trigger_names.h"
#include "warehouse/values/files.h"

#include <QCoreApplication>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace mainwindow {
namespace {

namespace fs = std::filesystem;
using triggers::Kind;
using Stuck = PrintTriggerService::Stuck;

// The kinds in the order a tick serves them, with the setting that must be
// "2" for a kind of result labels, the format its labels print with, and
// the side and kind of line whose lots they are.
struct KindRow {
    Kind kind;
    const char* section;  // none: always served
    const char* key;
    const char* formatKey;
    bool goodsIn;
    bool urgent;
};
constexpr KindRow kKinds[] = {
    {Kind::BoxList, nullptr, nullptr, nullptr, false, false},
    {Kind::InResultLabel, "INSHOWSET", "INLABEL", "InputResultLabel", true, false},
    {Kind::UrgentInResultLabel, "INSHOWSET", "INLABEL", "InputResultLabel", true, true},
    {Kind::OutResultLabel, "OUTSHOWSET", "OUTLABEL", "OutputResultLabel", false, false},
    {Kind::UrgentOutResultLabel, "OUTSHOWSET", "OUTLABEL", "OutputResultLabel", false, true},
};

bool served(const KindRow& row)
{
    if (!row.section) return true;
    const frame::Program& p = frame::program();
    return platform::vb::Trim(
               frame::ReadSetting(row.section, row.key, frame::kTextMode, p.paths.settingsFile).text()) == "2";
}

// The key and the extension of a name, surrounding blanks removed; the
// extension ends at a second '.'.
struct Request {
    std::string name;
    std::string key;
    std::string extension;
};
std::optional<Request> requestOf(const std::string& name)
{
    const std::optional<triggers::TriggerName> parsed = triggers::parseTriggerName(name);
    if (!parsed) return std::nullopt;
    Request r{name, platform::vb::Trim(parsed->code), parsed->extension};
    r.extension = platform::vb::Trim(r.extension.substr(0, r.extension.find('.')));
    if (r.key.empty()) return std::nullopt;
    return r;
}

// The records of one tick, each made at its first use with the program's
// connection of that moment, their queries writing into the service's own
// result file.
class TickRecords {
public:
    goodsin::Cls_Input& in() { return made(in_); }
    goodsout::Cls_Output& out() { return made(out_); }

private:
    template <class Record>
    static Record& made(std::unique_ptr<Record>& record)
    {
        if (!record) {
            record = std::make_unique<Record>();
            record->SetSqlFileName(TriggerResultFile());
        }
        return *record;
    }
    std::unique_ptr<goodsin::Cls_Input> in_;
    std::unique_ptr<goodsout::Cls_Output> out_;
};

// The engine's label calls passed on, counting the labels it took.
class CountingPrinter final : public goodslines::LabelPrinter {
public:
    explicit CountingPrinter(goodslines::LabelPrinter& engine) : engine_(engine) {}
    std::int32_t YvSetFmtDbs(const std::string& path, std::int32_t printer) override
    {
        return engine_.YvSetFmtDbs(path, printer);
    }
    std::int32_t YvSetPrintData(const std::string& record, std::int32_t method) override
    {
        return engine_.YvSetPrintData(record, method);
    }
    std::int32_t YvPrintLabel() override
    {
        const std::int32_t result = engine_.YvPrintLabel();
        if (result != -1) ++printed;
        return result;
    }
    std::int32_t printed = 0;

private:
    goodslines::LabelPrinter& engine_;
};

enum class Outcome { Served, Unprinted, Unreadable };

Outcome boxList(goodsout::Cls_Output& out, const Request& r)
{
    frame::TimerLog(r.name);
    const std::int32_t rows = out.FindListData(r.key, triggers::boxOf(r.extension));
    if (rows < 0) return Outcome::Unprinted;
    if (rows > 0 && PrintDestinationList() == PrintOutcome::Failed) return Outcome::Unprinted;
    if (!triggers::asksForLabels(r.extension)) return Outcome::Served;
    const std::int32_t labels = out.FindLabelData(r.key);
    if (labels < 0) return Outcome::Unprinted;
    if (labels > 0 && PrintContainerLabel() == PrintOutcome::Failed) return Outcome::Unprinted;
    return Outcome::Served;
}

// A line's result labels: served when every row of its print query gave a
// label the engine took.
template <class Record>
Outcome resultLabels(Record& record, const KindRow& row, const Request& r)
{
    const std::optional<int> line = triggers::lineIndexOf(r.extension);
    if (!line || *line > std::numeric_limits<std::int16_t>::max()) return Outcome::Unreadable;
    record.OrderNo = r.key;
    record.IIndex = static_cast<std::int16_t>(*line);
    const std::int32_t rows = record.GetPrintList(false, true, row.urgent);
    frame::TimerLog(r.name + ":" + std::to_string(rows) + "件");
    if (rows <= 0) return rows < 0 ? Outcome::Unprinted : Outcome::Served;
    CountingPrinter printer(goodslines::engineLabelPrinter());
    record.PrintFact(TriggerResultFile(), TriggerFormatPath(row.formatKey), printer);
    return printer.printed == rows ? Outcome::Served : Outcome::Unprinted;
}

Outcome serve(TickRecords& records, const KindRow& row, const std::string& name)
{
    const std::optional<Request> r = requestOf(name);
    if (!r) return Outcome::Unreadable;
    if (row.kind == Kind::BoxList) return boxList(records.out(), *r);
    return row.goodsIn ? resultLabels(records.in(), row, *r) : resultLabels(records.out(), row, *r);
}

fs::file_time_type writtenAt(const fs::path& file)
{
    std::error_code ec;
    return fs::last_write_time(file, ec);
}

// The names of the kind's requests in listing order: plain files only (a
// folder or a link is no request), and none that could not be removed
// before and is still as it was.
std::vector<std::string> requests(Kind kind, const std::set<Stuck>& stuck)
{
    std::string folder = frame::program().paths.ini;
    int count = 0;
    std::vector<std::string> names;
    values::ListMatchingFiles(folder, std::string(triggers::prefixOf(kind)) + "*.*", count, names);
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) {
        const fs::path file = fs::path(folder) / names[static_cast<std::size_t>(i)];
        std::error_code ec;
        if (fs::symlink_status(file, ec).type() != fs::file_type::regular) continue;
        if (stuck.count({names[static_cast<std::size_t>(i)], writtenAt(file)})) continue;
        out.push_back(names[static_cast<std::size_t>(i)]);
    }
    return out;
}

// A served request is deleted; one that could not be printed or read goes
// to the Unprinted folder. A file that can be neither is remembered, so
// that it is not printed again at every tick.
void dispose(const std::string& name, Outcome outcome, const PrintTriggerService::Remove& remove,
             std::set<Stuck>& stuck)
{
    const fs::path file = fs::path(frame::program().paths.ini) / name;
    const fs::file_time_type written = writtenAt(file);
    std::error_code ec;
    if (outcome == Outcome::Served) {
        try {
            remove(file.string());
            return;
        } catch (const fs::filesystem_error& e) {
            ec = e.code();
        }
    } else {
        const fs::path folder = UnprintedFolder();
        fs::create_directories(folder, ec);
        if (!ec) fs::rename(file, folder / name, ec);
        if (!ec) {
            frame::LogLine(frame::kLogError,
                           std::string(outcome == Outcome::Unreadable ? "名前を読めない" : "印刷できなかった") +
                               "印刷トリガー " + name + " を " + folder.string() +
                               " に移しました。原因を取り除いてから Ini フォルダに戻すと、もう一度印刷します。");
            return;
        }
    }
    stuck.insert({name, written});
    frame::LogLine(frame::kLogError, "印刷トリガー " + file.string() + " を" +
                                         (outcome == Outcome::Served ? "削除" : "移動") + "できません（" +
                                         ec.message() + "）。フォルダとファイルの権限を確かめてください。");
}

}  // namespace

PrintTriggerService::PrintTriggerService(Remove remove)
    : remove_(remove ? std::move(remove) : Remove(values::DeleteIfExists))
{
}

void PrintTriggerService::tick()
{
    TickRecords records;
    for (const KindRow& row : kKinds) {
        if (!served(row)) continue;
        for (const std::string& name : requests(row.kind, stuck_)) {
            dispose(name, serve(records, row, name), remove_, stuck_);
            // Screens stay live between two requests.
            QCoreApplication::processEvents();
        }
    }
}

void ServePrintTriggers()
{
    static PrintTriggerService service;
    service.tick();
}

}  // namespace mainwindow
