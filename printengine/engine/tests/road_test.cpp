// A road run alone on a context of its own: the plug-in road against a
// table of entry points that records its calls, with no engine state, no
// loaded format and no plug-in file; and the answers a road gets for the
// operations it does not state.
#include "road.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <vector>

namespace printengine::testing {
namespace {

// What the recording plug-in saw; one plug-in at a time, as the engine binds.
struct Seen {
    std::vector<std::uint32_t> printers;
    std::uint32_t copies = 0;
    void* bitmap = nullptr;
    YvPrJobInfo* job = nullptr;
    std::uint16_t speedDuringPrint = 0;
    std::uint16_t optionDuringPrint = 0;
    std::int32_t finishedAnswer = 0;
    std::uint32_t stopSeen = 0;
    // The job record's members for driver plug-ins, as the call saw them.
    std::uint16_t copiesLess1 = 0xFFFF;
    std::uint16_t pageValue = 0xFFFF;
    const char* document = nullptr;
};
Seen seen;
PrintCondition* printedCondition = nullptr;

void seeJob(const YvPrJobInfo* job)
{
    seen.copiesLess1 = job->copiesLess1;
    seen.pageValue = job->pageValue;
    seen.document = job->documentName;
}

std::int32_t printOne(std::uint32_t printer, std::uint32_t copies, void* bitmap, YvPrJobInfo* job)
{
    seeJob(job);
    seen.printers.push_back(printer);
    seen.copies = copies;
    seen.bitmap = bitmap;
    seen.job = job;
    seen.speedDuringPrint = printedCondition->speed;
    seen.optionDuringPrint = printedCondition->option;
    return 0;
}
std::int32_t rePrintOrStart(std::uint32_t, std::uint32_t, void*, YvPrJobInfo* job)
{
    seeJob(job);
    return 0;
}
std::int32_t init(std::uint32_t, YvPrJobInfo* job)
{
    seeJob(job);
    return 0;
}
std::int32_t feed(std::uint32_t, YvPrJobInfo* job)
{
    seeJob(job);
    return 1;
}
std::int32_t isFinished(std::uint32_t printer, std::int32_t* remaining, std::uint32_t, std::uint32_t stop)
{
    seen.printers.push_back(printer);
    seen.stopSeen = stop;
    *remaining = 2;
    return seen.finishedAnswer;
}
std::uint32_t printError(std::uint32_t, char*, std::uint32_t)
{
    return 40081;
}
std::int32_t isReady(std::uint32_t port, std::uint32_t)
{
    seen.printers.push_back(port);
    return 0;
}

class RoadAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen = Seen{};
        printedCondition = &condition;
        printData.printerNo = 3;
        condition.speed = 250;
        entries.YvPrPrintOneLabel = printOne;
        entries.YvPrIsPrintFinished = isFinished;
        entries.YvPrGetPrintError = printError;
        entries.YvPrIsPrintReady = isReady;
        entries.YvPrRePrintOneLabel = rePrintOrStart;
        entries.YvPrStartPrint = rePrintOrStart;
        entries.YvPrInitPrinter = init;
        entries.YvPrFeedLabel = feed;
    }
    RoadContext context()
    {
        return RoadContext{.printData = printData,
                           .condition = condition,
                           .plugIn = entries,
                           .job = job,
                           .label = nullptr,
                           .statusWindow = nullptr,
                           .stopRequest = stop,
                           .drawCallback = nullptr};
    }
    YvPrPrintData printData{};
    PrintCondition condition{};
    PlugInEntries entries{};
    YvPrJobInfo job{};
    std::uint32_t stop = 0;
};

TEST_F(RoadAlone, PlugInPrintsWithTheContextsPrinterAndJob)
{
    RoadContext c = context();
    c.job.lastSet = 1;
    int picture = 0;
    ASSERT_EQ(kPlugInRoad.printOne(c, 2, reinterpret_cast<platform::gdi::HBITMAP>(&picture)), 0);
    EXPECT_EQ(seen.printers, std::vector<std::uint32_t>{3});
    EXPECT_EQ(seen.copies, 2u);
    EXPECT_EQ(seen.bitmap, &picture);
    EXPECT_EQ(seen.speedDuringPrint, 250);  // no peeling: the condition as it is
}

// What a driver plug-in reads of the record each call hands it: the call's
// copies less one (a document the plug-in opens itself makes them), the
// first place on the sheet for a single label, and the context's document.
struct RecordCase {
    const char* name;
    std::int32_t (*call)(RoadContext&);
    std::uint16_t copiesLess1;
};
WMS_CASE_PRINTS_NAME(RecordCase)

const RecordCase kRecordCases[] = {
    {"one_label", [](RoadContext& c) -> std::int32_t { return kPlugInRoad.printOne(c, 1, nullptr); }, 0},
    {"three_copies", [](RoadContext& c) -> std::int32_t { return kPlugInRoad.printOne(c, 3, nullptr); }, 2},
    {"most_copies", [](RoadContext& c) -> std::int32_t { return kPlugInRoad.printOne(c, 0xFFFF, nullptr); }, 0xFFFE},
    {"no_copies_is_no_less_than_none",
     [](RoadContext& c) -> std::int32_t { return kPlugInRoad.printOne(c, 0, nullptr); }, 0},
    {"restart_for_five", [](RoadContext& c) -> std::int32_t { return kPlugInRoad.start(c, 5); }, 4},
    {"reprint_of_one", [](RoadContext& c) -> std::int32_t { return kPlugInRoad.rePrintOne(c, nullptr); }, 0},
    {"feed", [](RoadContext& c) -> std::int32_t { return kPlugInRoad.feed(c); }, 0},
    {"init",
     [](RoadContext& c) -> std::int32_t {
         YvPrPrintData d{};
         return kPlugInRoad.init(c, d);
     },
     0},
};

class DriverRecord : public RoadAlone, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(DriverRecord, CarriesTheCopiesLessOneThePlaceAndTheDocument)
{
    const char document[] = "/inst/Fmt/LABEL.FMT";
    job.documentName = document;
    job.pageValue = 7;  // whatever the context held: the call sets the place
    RoadContext c = context();
    EXPECT_EQ(GetParam().call(c), 0);
    EXPECT_EQ(seen.copiesLess1, GetParam().copiesLess1);
    EXPECT_EQ(seen.pageValue, 0);
    EXPECT_EQ(seen.document, document);
}

INSTANTIATE_TEST_SUITE_P(Road, DriverRecord, ::testing::ValuesIn(kRecordCases), platform::testing::CaseName());

TEST_F(RoadAlone, PeelingSlowsThePrintAndPutsTheConditionBack)
{
    condition.option = 1u << 4;
    RoadContext c = context();
    ASSERT_EQ(kPlugInRoad.printOne(c, 1, nullptr), 0);
    EXPECT_EQ(seen.speedDuringPrint, 100);
    EXPECT_EQ(seen.optionDuringPrint, (1u << 4) | (1u << 8));  // the sensor bit while peeling
    EXPECT_EQ(condition.speed, 250);
    EXPECT_EQ(condition.option, 1u << 4);
}

TEST_F(RoadAlone, PrinterAskingToStopSetsTheContextsStopRequest)
{
    seen.finishedAnswer = -3;
    RoadContext c = context();
    std::uint16_t remaining = 5;
    std::uint32_t progress = 0;
    EXPECT_EQ(kPlugInRoad.isFinished(c, &remaining, &progress), 1);
    EXPECT_EQ(stop, 1u);
    EXPECT_EQ(remaining, 2);
    EXPECT_EQ(progress, 1u);
    seen.finishedAnswer = 2;  // still printing
    EXPECT_EQ(kPlugInRoad.isFinished(c, &remaining, &progress), 0);
    EXPECT_EQ(seen.stopSeen, 1u);  // the request goes back to the plug-in
}

TEST_F(RoadAlone, NotReadyCarriesThePlugInsError)
{
    RoadContext c = context();
    const ReadyAnswer a = kPlugInRoad.ready(c, 0);
    EXPECT_FALSE(a.ready);
    EXPECT_EQ(a.message, 40081);
    EXPECT_EQ(seen.printers, std::vector<std::uint32_t>{2});  // the port index: printer number - 1
}

TEST_F(RoadAlone, MissingEntryPointsRefuseInsteadOfCalling)
{
    entries = PlugInEntries{};
    RoadContext c = context();
    EXPECT_EQ(kPlugInRoad.printOne(c, 1, nullptr), -1);
    EXPECT_EQ(kPlugInRoad.start(c, 1), -1);
    EXPECT_EQ(kPlugInRoad.stop(c), -1);
    EXPECT_EQ(kPlugInRoad.feed(c), 40990);
    EXPECT_EQ(kPlugInRoad.lastError(c), 40990);
    EXPECT_TRUE(seen.printers.empty());
}

// A road that states only its print keeps the answers of one that hands the
// label over at once.
TEST_F(RoadAlone, UnstatedOperationsGetTheAtOnceAnswers)
{
    const RoadOps atOnce{
        .printOne = [](RoadContext&, std::uint16_t, platform::gdi::HBITMAP) -> std::int16_t { return 0; }};
    RoadContext c = context();
    std::uint16_t remaining = 4;
    EXPECT_EQ(atOnce.rePrintOne(c, nullptr), 0);
    EXPECT_EQ(atOnce.feed(c), 0);
    EXPECT_EQ(atOnce.start(c, 1), -1);
    EXPECT_EQ(atOnce.stop(c), -1);
    EXPECT_EQ(atOnce.isFinished(c, &remaining, nullptr), 0);
    EXPECT_EQ(atOnce.waitFinished(c), 0);
    EXPECT_EQ(atOnce.lastError(c), 0);
    EXPECT_EQ(atOnce.init(c, printData), 0);
    EXPECT_EQ(atOnce.close, nullptr);
    EXPECT_TRUE(atOnce.ready(c, 0).ready);
    // The raster, driver and maker-library roads are such roads.
    for (const RoadOps* road : {&kRasterRoad, &kDriverRoad, &kMakerLibraryRoad}) {
        EXPECT_EQ(road->start, atOnce.start);
        EXPECT_EQ(road->ready, atOnce.ready);
        EXPECT_EQ(road->close, nullptr);
    }
}

}  // namespace
}  // namespace printengine::testing
