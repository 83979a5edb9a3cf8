// The print-trigger service on both databases, printing to the recording
// stand-in engine: which requests a tick serves by kind and setting, the
// result labels of each served line (one per lot, in the lots' order, as an
// independent query finds them), the box list and container label of a
// destination, timer.log, the requests deleted or left, those that could
// not be printed moved aside (and never printed again by themselves), and
// a tick arriving while one serves.
#include "trigger_fixture.h"

#include "../../goodslines/tests/label_recorder.h"
#include "screen_fixture.h"

#include "warehouse/mainwindow/frm_sys.h"

#include <QTimer>

#include <algorithm>

namespace mainwindow {
namespace {

using namespace mainwindow::testing;
using goodslines::testing::strictCsv;

constexpr std::size_t kLotField = 27;  // the lot number in both sides' label records, from 1

// The records of the recorded calls of one export, with their method (or
// -1 for the exports that take none).
struct Sent {
    std::string call;
    std::string record;
    int method = -1;
};

template <class Param>
class TriggerServiceTest : public TriggerDbTest<Param> {
protected:
    using TriggerDbTest<Param>::db_;
    using TriggerDbTest<Param>::root_;
    void SetUp() override
    {
        TriggerDbTest<Param>::SetUp();
        if (!db_) return;
        fs::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        for (const char* f : {"in.fmt", "out.fmt", "list.fmt", "box.fmt"}) std::ofstream(root_.rft() / f) << "format";
        this->writeSettings(this->settings("2", "2"));
        resetEngine();
    }
    void TearDown() override
    {
        frame::printEngine().close();
        TriggerDbTest<Param>::TearDown();
    }
    void resetEngine()
    {
        using Reset = void (*)();
        if (auto* reset = reinterpret_cast<Reset>(frame::printEngine().entry("YvRecordingReset"))) reset();
    }
    void answer(const char* name, int result)
    {
        using Answer = void (*)(const char*, int);
        if (auto* set = reinterpret_cast<Answer>(frame::printEngine().entry("YvRecordingAnswer"))) set(name, result);
    }
    // Every recorded call, records taken out of their quotes.
    std::vector<Sent> sent() const
    {
        std::vector<Sent> out;
        for (const std::string& line : kit::testing::RecordedEngineCalls(root_)) {
            Sent s;
            const std::size_t space = line.find(' ');
            s.call = line.substr(0, space);
            if (space != std::string::npos && line[space + 1] == '"') {
                const std::size_t close = line.rfind('"');
                s.record = line.substr(space + 2, close - space - 2);
                if (close + 3 < line.size()) s.method = std::stoi(line.substr(close + 3));
            }
            out.push_back(s);
        }
        return out;
    }
    std::vector<Sent> calls(const std::string& name) const
    {
        std::vector<Sent> out;
        for (const Sent& s : sent())
            if (s.call == name) out.push_back(s);
        return out;
    }
    long jobs() const { return static_cast<long>(calls("YvPrintLabel").size()); }
    // The lot number of every label record printed, in order.
    std::vector<std::string> labelledLots() const
    {
        std::vector<std::string> lots;
        for (const Sent& s : calls("YvSetPrintData")) {
            const std::vector<std::string> fields = strictCsv(s.record);
            EXPECT_GE(fields.size(), kLotField) << s.record;
            if (fields.size() >= kLotField) lots.push_back(fields[kLotField - 1]);
        }
        return lots;
    }
    void tick() { service_.tick(); }

    PrintTriggerService service_;
};

// A request file, the settings of the tick, and what it gives: the lots
// an independent query finds for the labels (none: nothing printed), the
// timer.log line, and whether the file is gone.
struct KindCase {
    std::string name;
    std::string file;
    std::string inLabel, outLabel;
    std::string lotsQuery;  // empty: no label
    std::string logged;     // empty: no line
    bool served;
};
WMS_CASE_PRINTS_NAME(KindCase)

const std::string kInLots = "SELECT lotno FROM t_input_detail WHERE orderno = 'IN1' AND status >= '3' AND ";
const std::string kOutLots = "SELECT lotno FROM t_output_detail WHERE orderno = 'OUT1' AND status >= '3' AND ";

const KindCase kKindCases[] = {
    {"PlannedGoodsInLine", "NYIN1.007", "2", "0", kInLots + "typeflag = '0' AND indexno = 7 ORDER BY subindex",
     "NYIN1.007:2件", true},
    {"UrgentGoodsInLine", "ENIN1.007", "2", "0", kInLots + "typeflag = '2' AND indexno = 7 ORDER BY subindex",
     "ENIN1.007:1件", true},
    {"PlannedGoodsOutLine", "SHOUT1.003", "0", "2", kOutLots + "typeflag = '0' AND indexno = 3 ORDER BY subindex",
     "SHOUT1.003:3件", true},
    {"UrgentGoodsOutLine", "ESOUT1.003", "0", "2", kOutLots + "typeflag = '2' AND indexno = 3 ORDER BY subindex",
     "ESOUT1.003:1件", true},
    {"LowerCaseNameIsTheSameRequest", "nyIN1.008", "2", "2",
     kInLots + "typeflag = '0' AND indexno = 8 ORDER BY subindex", "nyIN1.008:1件", true},
    {"LineZeroPrintsEveryLineOfTheOrder", "NYIN1.000", "2", "2", kInLots + "typeflag = '0' ORDER BY indexno, subindex",
     "NYIN1.000:3件", true},
    {"ExtensionReadsItsFirstThreeDigits", "NYIN1.007a", "2", "2",
     kInLots + "typeflag = '0' AND indexno = 7 ORDER BY subindex", "NYIN1.007a:2件", true},
    {"ALineWithoutLotsIsServedWithoutLabel", "NYIN1.009", "2", "2", "", "NYIN1.009:0件", true},
    {"GoodsInWaitsWhileInLabelIsNot2", "NYIN1.007", "0", "2", "", "", false},
    {"UrgentGoodsInWaitsWhileInLabelIsNot2", "ENIN1.007", "1", "2", "", "", false},
    {"GoodsOutWaitsWhileOutLabelIsNot2", "SHOUT1.003", "2", "0", "", "", false},
    {"UrgentGoodsOutWaitsWhileOutLabelIsNot2", "ESOUT1.003", "2", "", "", "", false},
    {"NoKnownKindIsLeftAlone", "XXIN1.007", "2", "2", "", "", false},
};

class TriggerKinds : public TriggerServiceTest<std::tuple<Dialect, KindCase>> {};

TEST_P(TriggerKinds, ServedOnlyWhenItsSettingIs2WithOneLabelPerLot)
{
    const KindCase& c = std::get<1>(GetParam());
    writeSettings(settings(c.inLabel, c.outLabel));
    request(c.file);
    tick();
    const std::vector<std::string> lots = c.lotsQuery.empty() ? std::vector<std::string>{} : firstColumn(c.lotsQuery);
    EXPECT_EQ(labelledLots(), lots);
    EXPECT_EQ(jobs(), static_cast<long>(lots.size())) << "one print job per label";
    for (const Sent& s : calls("YvSetPrintData")) EXPECT_EQ(s.method, 1);
    EXPECT_EQ(timerLog(), c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged});
    EXPECT_EQ(waiting(c.file), !c.served);
    EXPECT_FALSE(unprinted(c.file));
    EXPECT_TRUE(boxes_.shown().empty());

    // A request left waiting is served once its setting is "2".
    if (c.served || c.file.rfind("XX", 0) == 0) return;
    writeSettings(settings("2", "2"));
    tick();
    EXPECT_FALSE(waiting(c.file));
    EXPECT_EQ(timerLog().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, TriggerKinds,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kKindCases)),
                         dialectAndCaseName);

class TriggerService : public TriggerServiceTest<Dialect> {};

TEST_P(TriggerService, AResultLabelCarriesTheOrderAndTheLinesFields)
{
    request("NYIN1.007");
    tick();
    const std::vector<Sent> data = calls("YvSetPrintData");
    ASSERT_EQ(data.size(), 2u);
    const std::vector<std::string> fields = strictCsv(data[0].record);
    ASSERT_EQ(fields.size(), 35u);
    EXPECT_EQ(fields[0], "IN1");
    EXPECT_EQ(fields[7], "P1");
    EXPECT_EQ(fields[9], "部品一 ") << "a double-byte text of odd length gets its blank";
    EXPECT_EQ(fields[10], "3") << "the lot's quantity";
    // Each label is its own job, in the format of its kind.
    const std::vector<Sent> formats = calls("YvSetFmtDbs");
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats.back().record, (root_.rft() / "in.fmt").string());
}

TEST_P(TriggerService, ServesEveryRequestOfATickInKindOrderEachWithItsLogLine)
{
    for (const char* f : {"SHOUT1.004", "NYIN1.008", "ESOUT1.003", "ENIN1.007"}) request(f);
    tick();
    const std::vector<std::string> log = timerLog();
    EXPECT_EQ(log.size(), 4u);
    // Goods-in before goods-out, planned before urgent.
    const std::vector<std::string> expected = {"NYIN1.008:1件", "ENIN1.007:1件", "SHOUT1.004:1件", "ESOUT1.003:1件"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(labelledLots(), (std::vector<std::string>{"L81", "U71", "K41", "V31"}));
    for (const char* f : {"SHOUT1.004", "NYIN1.008", "ESOUT1.003", "ENIN1.007"}) EXPECT_FALSE(waiting(f)) << f;
    // The service's rows never go through the screens' result file.
    EXPECT_FALSE(fs::exists(frame::program().paths.queryResultFile));
}

// A box-list request: the list's records as the box group's rows give them
// (head of the first row, two items a record, foot with the count and the
// exact total), and the container label when the extension begins with 1.
struct BoxCase {
    std::string name;
    std::string file;
    std::string group;  // the group whose rows the list shows; empty: none
    bool label;         // a container label too
};
WMS_CASE_PRINTS_NAME(BoxCase)

const BoxCase kBoxCases[] = {
    {"BoxFullNoticePrintsItsGroupOnly", "MPD01.003", "003", false},
    {"ContainerRequestPrintsGroup099AndTheLabel", "MPD01.199", "099", true},
    {"ContainerRequestOfAGroupWithoutRowsPrintsTheLabelOnly", "MPD01.198", "", true},
    {"BoxOfAnotherDestinationPrintsNothing", "MPD02.003", "", false},
};

class BoxRequests : public TriggerServiceTest<std::tuple<Dialect, BoxCase>> {
protected:
    void SetUp() override
    {
        TriggerServiceTest::SetUp();
        if (!db_) return;
        boxRow("B1", 1, "003", "I1", "1.5");
        boxRow("B1", 2, "003", "I2", "2.5");
        boxRow("B1", 3, "003", "I3", "0.4");
        boxRow("B2", 1, "099", "I4", "12.5");
    }
};

TEST_P(BoxRequests, PrintTheGroupsListAndTheContainerLabel)
{
    const BoxCase& c = std::get<1>(GetParam());
    writeSettings(settings("0", "0"));  // box lists do not wait for a setting
    request(c.file);
    tick();
    EXPECT_EQ(timerLog(), std::vector<std::string>{c.file});
    EXPECT_FALSE(waiting(c.file));
    EXPECT_FALSE(unprinted(c.file));

    const auto rows = c.group.empty() ? std::vector<std::vector<std::string>>{}
                                      : db_->query(
                                            "SELECT A.orderno, A.item_code, B.name FROM t_output A JOIN t_item B ON "
                                            "B.code = A.item_code AND B.type = A.item_type WHERE A.dest_code = 'D01' "
                                            "AND A.groupno = '" +
                                            c.group + "' ORDER BY A.orderno, A.indexno");
    const std::vector<Sent> heads = calls("YvSetPrintHeadData");
    const std::vector<Sent> feet = calls("YvSetPrintFootData");
    std::vector<Sent> data = calls("YvSetPrintData");
    long expectedJobs = 0;
    if (rows.empty()) {
        EXPECT_TRUE(heads.empty());
        EXPECT_TRUE(feet.empty());
    } else {
        ++expectedJobs;
        ASSERT_EQ(heads.size(), 1u);
        const std::vector<std::string> head = strictCsv(heads[0].record);
        ASSERT_EQ(head.size(), 5u) << heads[0].record;
        EXPECT_EQ(head[0], rows[0][0]);
        EXPECT_EQ(head[1], "D01");
        EXPECT_EQ(head[2], "出庫先一");
        EXPECT_EQ(head[3], c.group);
        EXPECT_EQ(head[4].substr(0, 10), "2026-02-02");
        const std::size_t records = (rows.size() + 1) / 2;
        ASSERT_GE(data.size(), records);
        for (std::size_t r = 0; r < records; ++r) {
            const std::vector<std::string> f = strictCsv(data[r].record);
            ASSERT_EQ(f.size(), 8u) << data[r].record;
            EXPECT_EQ(data[r].method, r == 0 ? 1 : 0);
            EXPECT_EQ(f[0], rows[2 * r][1]);
            EXPECT_EQ(f[2], rows[2 * r][2]);
            if (2 * r + 1 < rows.size())
                EXPECT_EQ(f[4], rows[2 * r + 1][1]);
            else
                EXPECT_EQ(std::vector<std::string>(f.begin() + 4, f.end()), std::vector<std::string>(4, ""));
        }
        data.erase(data.begin(), data.begin() + static_cast<long>(records));
        ASSERT_EQ(feet.size(), 1u);
        EXPECT_EQ(feet[0].record, c.group == "003" ? "3,4.4" : "1,12.5");
    }
    if (c.label) {
        ++expectedJobs;
        ASSERT_EQ(data.size(), 1u);
        EXPECT_EQ(data[0].method, 1);
        const std::vector<std::string> f = strictCsv(data[0].record);
        const auto latest = db_->query(
            "SELECT A.orderno, max(A.groupno) FROM t_output A WHERE A.dest_code = 'D01' AND A.realdate IS NOT NULL "
            "GROUP BY A.orderno, A.realdate ORDER BY A.realdate DESC, A.orderno LIMIT 1");
        ASSERT_EQ(latest.size(), 1u);
        const std::vector<std::string> expected = {
            latest[0][0],        "D01",          "出庫先一",     "担当一",     "1000001",
            "東京都千代田区1-1", "03-1111-2222", "03-1111-3333", "2026/02/03", latest[0][1]};
        EXPECT_EQ(f, expected);
    } else {
        EXPECT_TRUE(data.empty());
    }
    EXPECT_EQ(jobs(), expectedJobs);
}

INSTANTIATE_TEST_SUITE_P(Requests, BoxRequests,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kBoxCases)),
                         dialectAndCaseName);

// A request that could not be printed: moved to Unprinted with a task-log
// line, not printed again at the next tick; the cause of each.
enum class Cause { None, MissingFormat, RefusedLabel, FailedQuery, MissingListFormat, NoEngine };
struct FailureCase {
    std::string name;
    std::string file;
    std::string logged;  // timer.log; empty: no line
    Cause cause;
};
WMS_CASE_PRINTS_NAME(FailureCase)

const FailureCase kFailures[] = {
    {"MissingLabelFormat", "NYIN1.007", "NYIN1.007:2件", Cause::MissingFormat},
    {"LabelRefusedByTheEngine", "NYIN1.007", "NYIN1.007:2件", Cause::RefusedLabel},
    {"FailedQueryCountsMinusOne", "NYIN1.007", "NYIN1.007:-1件", Cause::FailedQuery},
    {"MissingListFormat", "MPD01.003", "MPD01.003", Cause::MissingListFormat},
    {"NoEngineForTheLabels", "SHOUT1.003", "SHOUT1.003:3件", Cause::NoEngine},
    {"NoEngineForTheList", "MPD01.003", "MPD01.003", Cause::NoEngine},
    {"ExtensionWithoutLineNumber", "NYIN1.abc", "", Cause::None},
    {"NameWithoutExtension", "NYIN1", "", Cause::None},
    {"LineAboveTheLineNumbersRange", "NYIN1.40000", "", Cause::None},
};

class TriggerFailures : public TriggerServiceTest<std::tuple<Dialect, FailureCase>> {
protected:
    void cause(Cause c)
    {
        switch (c) {
            case Cause::MissingFormat:
                fs::remove(root_.rft() / "in.fmt");
                break;
            case Cause::RefusedLabel:
                answer("YvPrintLabel", -1);
                break;
            case Cause::FailedQuery:
                db_->exec("DROP TABLE t_input_detail");
                break;
            case Cause::MissingListFormat:
                fs::remove(root_.rft() / "list.fmt");
                break;
            case Cause::NoEngine:
                frame::printEngine().close();
                break;
            case Cause::None:
                break;
        }
    }
};

TEST_P(TriggerFailures, AreMovedAsideLoggedAndNotPrintedAgain)
{
    const FailureCase& c = std::get<1>(GetParam());
    if (c.file.rfind("MP", 0) == 0) boxRow("B1", 1, "003", "I1", "1");
    cause(c.cause);
    request(c.file);
    tick();
    EXPECT_FALSE(waiting(c.file));
    EXPECT_TRUE(unprinted(c.file)) << "the request is kept for a later try";
    EXPECT_EQ(timerLog(), c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged});
    const bool logged = std::any_of(log_.lines.begin(), log_.lines.end(), [&](const frame::testing::LoggedLine& l) {
        return l.category == "ER" && l.text.find(c.file) != std::string::npos &&
               l.text.find("Unprinted") != std::string::npos;
    });
    EXPECT_TRUE(logged) << "a task-log line says where it went";
    const long printed = jobs();
    tick();
    EXPECT_EQ(jobs(), printed) << "nothing printed again by itself";
    EXPECT_EQ(timerLog().size(), c.logged.empty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, TriggerFailures,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kFailures)),
                         dialectAndCaseName);

TEST_P(TriggerService, ARequestThatCannotBeMovedIsServedOnceUntilItIsWrittenAgain)
{
    // A file where the Unprinted folder would go: the failed request stays.
    std::ofstream(root_.ini() / "Unprinted") << "";
    fs::remove(root_.rft() / "in.fmt");
    request("NYIN1.007");
    tick();
    tick();
    EXPECT_TRUE(waiting("NYIN1.007"));
    EXPECT_EQ(timerLog(), std::vector<std::string>{"NYIN1.007:2件"}) << "not tried again at every tick";
    EXPECT_EQ(boxes_.shown().size(), 1u) << "one warning of the missing format";

    // Written anew (the terminal server sends the line again): tried again.
    std::ofstream(root_.rft() / "in.fmt") << "format";
    fs::last_write_time(root_.ini() / "NYIN1.007",
                        fs::last_write_time(root_.ini() / "NYIN1.007") + std::chrono::seconds(5));
    tick();
    EXPECT_FALSE(waiting("NYIN1.007"));
    EXPECT_EQ(labelledLots().size(), 2u);
}

// A served request whose file cannot be deleted (held or protected) is
// not printed again at every tick; written anew, it is a new request.
TEST_P(TriggerService, AServedRequestThatCannotBeDeletedIsNotPrintedAgain)
{
    bool refuse = true;
    PrintTriggerService service([&](const std::string& path) {
        if (refuse) throw fs::filesystem_error("delete", path, std::make_error_code(std::errc::permission_denied));
        fs::remove(path);
    });
    request("NYIN1.007");
    service.tick();
    service.tick();
    EXPECT_TRUE(waiting("NYIN1.007"));
    EXPECT_FALSE(unprinted("NYIN1.007"));
    EXPECT_EQ(labelledLots(), (std::vector<std::string>{"L71", "L72"})) << "printed once";
    EXPECT_EQ(timerLog().size(), 1u);
    const bool logged = std::any_of(log_.lines.begin(), log_.lines.end(), [](const frame::testing::LoggedLine& l) {
        return l.category == "ER" && l.text.find("NYIN1.007") != std::string::npos &&
               l.text.find("削除できません") != std::string::npos;
    });
    EXPECT_TRUE(logged);

    refuse = false;
    const fs::path file = root_.ini() / "NYIN1.007";
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    service.tick();
    EXPECT_FALSE(waiting("NYIN1.007"));
    EXPECT_EQ(labelledLots().size(), 4u);
}

TEST_P(TriggerService, FoldersAndLinksNamedLikeRequestsAreNoRequests)
{
    fs::create_directories(root_.ini() / "NYIN1.007");
    std::ofstream(root_.tmp() / "elsewhere") << "";
    fs::create_symlink(root_.tmp() / "elsewhere", root_.ini() / "NYIN1.008");
    tick();
    EXPECT_TRUE(fs::is_directory(root_.ini() / "NYIN1.007"));
    EXPECT_TRUE(fs::is_symlink(root_.ini() / "NYIN1.008"));
    EXPECT_TRUE(fs::exists(root_.tmp() / "elsewhere"));
    EXPECT_EQ(jobs(), 0);
    EXPECT_TRUE(timerLog().empty());
}

// The main window's tick runs the service; a tick arriving while it serves
// (let through when it lets window events run after a request) serves
// nothing a second time.
TEST_P(TriggerService, TheMainWindowsTickServesAndIsNotReentered)
{
    auto* main = new Frm_sys;
    main->timer()->stop();
    for (const char* f : {"NYIN1.007", "NYIN1.008"}) request(f);
    bool nested = false;
    QTimer::singleShot(0, main, [&] {
        nested = true;
        main->tick();
    });
    main->tick();
    EXPECT_TRUE(nested) << "the nested tick came while the service ran";
    // In the folder's listing order, each lot once.
    std::vector<std::string> lots = labelledLots();
    std::sort(lots.begin(), lots.end());
    EXPECT_EQ(lots, (std::vector<std::string>{"L71", "L72", "L81"}));
    EXPECT_EQ(timerLog().size(), 2u);
    EXPECT_FALSE(waiting("NYIN1.007"));
    EXPECT_FALSE(waiting("NYIN1.008"));
}

INSTANTIATE_TEST_SUITE_P(Databases, TriggerService, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace mainwindow
