// The plug-in host over the in-tree test plug-in: discovery in the engine's
// folder, binding, the model list, and the entries answering per port.
#include "conditions.h"
#include "engine_fixture.h"
#include "format_conditions.h"
#include "plugin_fixture.h"

#include "labelformat/kinds.h"
#include "platform/gdi/gdi.h"
#include "platform/test_cases.h"
#include "printengine/yvbprdll.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;

// The three further copies and the folder must not join the plug-ins of installUsual. The folder
// has a fitting name, so the name alone does not make an entry a plug-in.
TEST_F(PlugInHost, FilesAreMatchedInAnyCaseInNameOrder)
{
    installUsual();
    install("libYVPRTEST268.so", "YVPRTEST.so");       // no "lib"
    install("libYVPRTEST268.so", "libYVPRTEST.so.1");  // another ending
    install("libYVPRTEST268.so", "libOTHER.so");
    fs::create_directories(folder / "libYVPRFOLDER.so");
    std::vector<std::string> names;
    for (const auto& f : plugInFiles(folder)) names.push_back(f.filename().string());
    // Names sort by byte, capitals first: libYV comes before libYv because V is 0x56 and v is
    // 0x76, and liby comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"libYVPRTEST259A.so", "libYvPrTest268.SO", "libyvprtest259b.so"}));
}

// Two files serve type 259. When the first in name order is refused, the search must go on to
// libyvprtest259b.so instead of giving up, and the reason must reach the trace.
TEST_F(PlugInHost, FilesOthersMayWriteAreRefused)
{
    installUsual();
    install("libYVPRTEST259A.so", "libYVPRTEST259A.so", fs::perms::others_write);
    ASSERT_EQ(FindPrinterPlugInFnBL(259, &state().plugIn), 1);
    EXPECT_EQ(fs::path(state().plugIn.path).filename(), "libyvprtest259b.so");
    EXPECT_STREQ(state().plugIn.models[0].name, "Test printer 259 B");
    EXPECT_TRUE(traced("refused: writable by others"));
}

TEST_F(PlugInHost, FirstFileServingTheTypeWins)
{
    installUsual();
    ASSERT_EQ(FindPrinterPlugInFnBL(259, &state().plugIn), 1);
    const PrinterPlugIn& p = state().plugIn;
    EXPECT_TRUE(p.bound());
    EXPECT_EQ(fs::path(p.path).filename(), "libYVPRTEST259A.so");
    EXPECT_EQ(p.driverSpec.size, 16u);
    EXPECT_EQ(p.driverSpec.modelCount, 1u);
    ASSERT_EQ(p.models.size(), 1u);
    EXPECT_EQ(p.models[0].typeId, 259u);
    EXPECT_EQ(p.models[0].dpiX, 300);
    EXPECT_STREQ(p.models[0].name, "Test printer 259 A");
    // The files searched before the match are released again.
    EXPECT_FALSE(stillLoaded(folder / "libYvPrTest268.SO"));
    // The engine names the type itself.
    char name[64];
    ASSERT_EQ(GetPrinterTypeNameFnB(259, name, sizeof name), 1);
    EXPECT_EQ(platform::text::utf8(name), message(4469));
}

// The casts to void* let entry points of different signatures share one list. A null entry has to
// be tested for before it is called.
TEST_F(PlugInHost, EveryContractEntryIsBound)
{
    installUsual();
    ASSERT_EQ(FindPrinterPlugInFnBL(268, &state().plugIn), 1);
    const PlugInEntries& e = state().plugIn.entries;
    for (void* entry :
         {(void*)e.YvPrGetDriverSpec, (void*)e.YvPrGetPrinterSpec, (void*)e.YvPrInitPrinter, (void*)e.YvPrClosePrinter,
          (void*)e.YvPrIsPrintReady, (void*)e.YvPrIsPrintFinished, (void*)e.YvPrGetPrintError,
          (void*)e.YvPrGetPrintData, (void*)e.YvPrWaitPrintFinished, (void*)e.YvPrStartPrint, (void*)e.YvPrStopPrint,
          (void*)e.YvPrFeedLabel, (void*)e.YvPrIoControl, (void*)e.YvPrPrintOneLabel, (void*)e.YvPrRePrintOneLabel})
        EXPECT_NE(entry, nullptr);
    // What the library lacks stays null: it prints without document brackets.
    EXPECT_EQ(e.YvPrStartDoc, nullptr);
    EXPECT_EQ(e.YvPrEndDoc, nullptr);
    EXPECT_EQ(e.YvPrPrintNotify, nullptr);
}

TEST_F(PlugInHost, LibraryWithoutDriverSpecIsNeverKept)
{
    // The 0 in the new name sorts before the T of the other plug-ins, so the search for type 259
    // reaches this file first and has to get past it.
    const fs::path broken = install("libYVPRNOSPEC.so", "libYVPR0BROKEN.so");
    installUsual();
    PrinterPlugIn probe;
    probe.path = broken.string();
    EXPECT_EQ(BindPrinterPlugInFnBL(&probe), 0);
    EXPECT_EQ(probe.module, nullptr);
    EXPECT_FALSE(stillLoaded(broken));
    ASSERT_EQ(FindPrinterPlugInFnBL(259, &state().plugIn), 1);
    EXPECT_EQ(fs::path(state().plugIn.path).filename(), "libYVPRTEST259A.so");
    EXPECT_FALSE(stillLoaded(broken));
    EXPECT_TRUE(traced("no YvPrGetDriverSpec"));
}

// The record is bound to 259 before the failing search, so the checks show that a search without a
// match clears the old binding and its models rather than leaving them.
TEST_F(PlugInHost, NoPlugInForTheTypeLeavesTheRecordEmpty)
{
    installUsual();
    ASSERT_EQ(FindPrinterPlugInFnBL(259, &state().plugIn), 1);
    EXPECT_EQ(FindPrinterPlugInFnBL(4, &state().plugIn), 0);
    EXPECT_FALSE(state().plugIn.bound());
    EXPECT_TRUE(state().plugIn.models.empty());
    // A null record is accepted by both calls: the search answers 0 for not found, while freeing
    // nothing counts as done and answers 1.
    EXPECT_EQ(FindPrinterPlugInFnBL(259, nullptr), 0);
    EXPECT_EQ(FreePrinterPlugInFnBL(nullptr), 1);
    setPlugInFolder(dir / "no such folder");
    EXPECT_EQ(FindPrinterPlugInFnBL(259, &state().plugIn), 0);
}

TEST_F(PlugInHost, CallsAnswerPerPort)
{
    installUsual();
    // A script line gives the port, the step and its outcome: opening port 2 fails with error
    // 60401 and detail 10061, and the finish query on port 3 answers -3. Opening port 1 has no
    // line and succeeds.
    script("2 open 60401 10061\n3 finish -3\n1 history\n");
    ASSERT_EQ(FindPrinterPlugInFnBL(259, &state().plugIn), 1);
    const PlugInEntries& e = state().plugIn.entries;
    YvPrJobInfo job{};
    InitPrintJobInfoFnV(&job);
    job.errorBoxFlag = 1;

    // Cleared first, so that bit 0 found set after the call must have come from the plug-in, which
    // reaches this word through the job's typeFlags pointer.
    state().portParams.at(kParamTypeFlags) = 0;
    EXPECT_EQ(e.YvPrInitPrinter(1, &job), 0);
    EXPECT_EQ(state().portParams.at(kParamTypeFlags) & 1, 1) << "port 1's printer keeps its history";
    EXPECT_EQ(e.YvPrInitPrinter(2, &job), -1);
    ASSERT_EQ(boxes.shown().size(), 1u) << "the plug-in shows its own error";
    EXPECT_NE(boxes.shown()[0].text.find("Cannot connect: No.10061"), std::string::npos);

    char text[64];
    // Errors are kept per port: port 2 still gives its 60401, while port 1 gives 0. Text is
    // written even for code 0, so the code tells whether there was an error.
    EXPECT_EQ(e.YvPrGetPrintError(2, text, sizeof text), 60401u);
    EXPECT_STREQ(text, "Cannot connect: No.10061");
    EXPECT_EQ(e.YvPrGetPrintError(1, text, sizeof text), 0u);
    EXPECT_STREQ(text, "ERROR:300");
    EXPECT_EQ(e.YvPrGetPrintError(9, nullptr, 0), 0u) << "no port 9";

    // Port 0 is taken as port 1 here and in YvPrClosePrinter: the record of calls shows ready 1
    // and close 1. Port 8 is turned down with 0 and leaves no call behind.
    EXPECT_EQ(e.YvPrIsPrintReady(0, 0), 1);
    EXPECT_EQ(e.YvPrIsPrintReady(8, 0), 0);
    std::int32_t remaining = 5;
    EXPECT_EQ(e.YvPrIsPrintFinished(1, &remaining, 0, 0), 1);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(e.YvPrIsPrintFinished(3, &remaining, 0, 0), -3);
    EXPECT_EQ(e.YvPrWaitPrintFinished(3, 1), 0);
    EXPECT_EQ(e.YvPrClosePrinter(0), 1);
    EXPECT_EQ(e.YvPrClosePrinter(8), 0);
    // Port 3 appears with finish twice and then stop: the first finish is the direct query, the
    // second comes from YvPrWaitPrintFinished, which meets the scripted -3, stops the job and
    // answers 0.
    EXPECT_EQ(
        calls(),
        "259 open 1\n259 open 2\n259 ready 1\n259 finish 1\n259 finish 3\n259 finish 3\n259 stop 3\n259 close 1\n");
}

TEST_F(PlugInHost, RecordsOfTheContract)
{
    installUsual();
    ASSERT_EQ(FindPrinterPlugInFnBL(268, &state().plugIn), 1);
    const PlugInEntries& e = state().plugIn.entries;
    // Asked with a null record, the entry returns 344. The records below state sizes one byte too
    // small, 15 against the driver record's 16 and 343 against 344, and both are refused with 0.
    EXPECT_EQ(e.YvPrGetDriverSpec(nullptr), 344u);
    YvPrDriverSpec spec{15, 9, 9, 9};
    EXPECT_EQ(e.YvPrGetDriverSpec(&spec), 0u);
    YvPrPrinterSpec model{};
    model.size = 343;
    EXPECT_EQ(e.YvPrGetPrinterSpec(&model, 0), 0u);

    // A length of 3 cannot hold the 4-byte group, so the call answers 0 and group keeps its 7.
    // With a null length the size goes unchecked and the group is written.
    std::uint32_t length = 3;
    std::uint32_t group = 7;
    EXPECT_EQ(e.YvPrIoControl(1, YVPR_IO_ITEM_GROUP, &group, &length), 0u);
    EXPECT_EQ(group, 7u);
    EXPECT_EQ(e.YvPrIoControl(1, YVPR_IO_ITEM_GROUP, &group, nullptr), 1u);
    EXPECT_EQ(group, 0u);
    int window;
    EXPECT_EQ(e.YvPrIoControl(2, YVPR_IO_USER_WINDOW, &window, nullptr), 0u);
    EXPECT_EQ(e.YvPrIoControl(2, 15, nullptr, nullptr), reinterpret_cast<std::uintptr_t>(&window));
    EXPECT_EQ(e.YvPrIoControl(0, 15, nullptr, nullptr), 0u) << "no port 0";
    char address[32];
    EXPECT_EQ(e.YvPrIoControl(4, 1, address, nullptr), 1u);
    EXPECT_STREQ(address, "127.0.0.4");
    EXPECT_EQ(e.YvPrIoControl(4, 1, nullptr, nullptr), 0u);

    PrintCondition c{};
    EXPECT_EQ(GetDefaultCondFnSL(268, 3, &state().plugIn, &c), 1);
    EXPECT_EQ(c.type, 268);
    EXPECT_EQ(c.speed, 150);
    EXPECT_EQ(c.contrast, 70);
    EXPECT_EQ(c.printerNo, 3);
    EXPECT_EQ(c.option, 4);
    EXPECT_EQ(GetDefaultCondFnSL(268, 3, nullptr, &c), 0);

    YvPrPrintData d{};
    d.type = 268;
    d.printerNo = 5;
    LoadPrinterDataFnV(&d);
    EXPECT_EQ(d.density, 120);
    EXPECT_EQ(d.lowestSpeed, 70);
    EXPECT_EQ(d.highestSpeed, 200);
    EXPECT_EQ(d.largestWidth, 1280);
    EXPECT_EQ(d.printerNo, 5);

    // A plug-in that refuses the printer number leaves the generic values.
    YvPrPrintData refused{};
    // Density is 120 with or without the plug-in's answer, so the width tells the two apart: 1280
    // above from the plug-in, 4200 here from the generic values.
    refused.type = 268;
    refused.printerNo = 9;
    LoadPrinterDataFnV(&refused);
    EXPECT_EQ(refused.density, 120);
    EXPECT_EQ(refused.largestWidth, 4200);
    EXPECT_EQ(refused.largestLength, 4200);
    EXPECT_EQ(refused.extra, 7);
}

TEST_F(PlugInHost, UnloadingTheEngineReleasesItsPlugIn)
{
    installUsual();
    ASSERT_EQ(FindPrinterPlugInFnBL(268, &state().plugIn), 1);
    // Copied before the unload, which empties the path in the record; the last check still needs
    // it to ask whether the library is loaded.
    const fs::path file = state().plugIn.path;
    EXPECT_TRUE(stillLoaded(file));
    engineUnload();
    EXPECT_FALSE(state().plugIn.bound());
    EXPECT_TRUE(state().plugIn.path.empty());
    EXPECT_FALSE(stillLoaded(file));
}

// The job record holds pointers into the engine state, so a later change to the state is seen
// through the job. lastSet is a plain value taken when the record is set up, which is why
// LastSetBL is set before the call.
TEST_F(PlugInHost, JobRecordPointsAtTheEngineState)
{
    YvPrJobInfo job{};
    state().LastSetBL = 1;
    InitPrintJobInfoFnV(&job);
    EXPECT_EQ(job.version, 1);
    EXPECT_EQ(job.fmtHeader, state().fmtHeader.data());
    EXPECT_EQ(job.condition, &state().condition);
    EXPECT_EQ(job.printData, &state().printData);
    EXPECT_EQ(job.cutFlag, &state().LabelCutBL);
    EXPECT_EQ(job.endOfJobFlag, &state().EndOfJobBL);
    EXPECT_EQ(job.lastLabelFlag, &state().LastLabelBL);
    EXPECT_EQ(job.lastSet, 1u);
    std::strcpy(state().FmtNamePUB, "/inst/Fmt/SHELF.FMT");
    ASSERT_NE(job.documentName, nullptr);
    EXPECT_STREQ(job.documentName, "/inst/Fmt/SHELF.FMT") << "the format's path names the spooler document";
    *job.typeFlags = 0x11;
    EXPECT_EQ(state().portParams.at(kParamTypeFlags), 0x11);
    EXPECT_EQ(job.errorBoxFlag, 0u) << "each caller sets it";
}

// A comboKey is the combo item plus 1: item 4 looks for key 5 and finds it in record 1 at model 0.
// Since 0 is a valid index, not found is -1, and callers must test for that.
TEST_F(PlugInHost, LookUpsByComboKeyAndType)
{
    installUsual();
    std::vector<PrinterPlugIn> records(2);
    ASSERT_EQ(FindPrinterPlugInFnBL(259, &records[0]), 1);
    ASSERT_EQ(FindPrinterPlugInFnBL(268, &records[1]), 1);
    records[0].models[0].comboKey = 3;  // combo item 2
    records[1].models[0].comboKey = 5;  // combo item 4
    EXPECT_EQ(FindPlugInByItemFnSL(4, 2, records.data()), 1);
    EXPECT_EQ(FindModelByItemFnSL(4, 2, records.data()), 0);
    EXPECT_EQ(FindPlugInByItemFnSL(2, 2, records.data()), 0);
    EXPECT_EQ(FindPlugInByItemFnSL(3, 2, records.data()), -1);
    EXPECT_EQ(FindPlugInByTypeFnSL(268, 2, records.data()), 1);
    EXPECT_EQ(FindPlugInByTypeFnSL(4, 2, records.data()), -1);
    EXPECT_EQ(FindPlugInByTypeFnSL(268, 2, nullptr), -1);
    // These records belong to the test and not to the engine state, so it frees them itself.
    for (auto& r : records) FreePrinterPlugInFnBL(&r);
}

// Type 259 is bound when a bitmap for type 268 arrives, so printing has to replace the engine's
// plug-in. The bitmap stays the caller's and is deleted here after the call.
TEST_F(PlugInHost, BitmapPrintBindsThePlugInOfItsType)
{
    installUsual();
    ASSERT_EQ(FindPrinterPlugInFnBL(259, &state().plugIn), 1);
    auto bitmap = platform::gdi::createBitmap(8, 8, 1, 1, nullptr);
    EXPECT_EQ(YvPrintLabelByBmp(268, 1, 100, 50, bitmap, 1), 0);
    EXPECT_TRUE(state().plugIn.servesType(268));
    platform::gdi::deleteObject(bitmap);
}

}  // namespace
}  // namespace printengine::testing

namespace printengine::testing {
namespace {

struct FlagsCase {
    const char* name;
    std::uint16_t rows;
    // setIndex counts from 0: the last of three sets is index 2.
    std::uint16_t setIndex, setCount;
    // With 1 the set index decides, so set 0 of 3 gives 0; with 0 the same set already counts as
    // last and gives 1.
    std::uint32_t mode;
    bool insertedLabel;  // the format's inserted-label object is in use
    // In the cases below, bit 0x2000 puts the inserted label after this one, so this is not yet
    // the last; 0x20000 on top brings the cut back.
    std::uint32_t condFlag;
    // 1 while the inserted label itself is being printed; the flags are then 1 despite 0x2004.
    std::uint32_t insertMode;
    std::uint32_t expected;  // cut, last-label and end-of-job flags
};
WMS_CASE_PRINTS_NAME(FlagsCase)

class LastLabelFlags : public EngineTest, public ::testing::WithParamInterface<FlagsCase> {
protected:
    // The loaded format's row 0 is its inserted-label object, in use or not.
    static void insertedLabelRow(bool inUse)
    {
        // The header names row 0 in both cases; what differs is the entry's kind, so a row number
        // alone does not mean that an inserted label is in use.
        LoadedFormat& f = state().format;
        f.file.entries.assign(1, labelformat::FmtObjectEntry{});
        f.file.entries[0].kindSource = inUse ? labelformat::kKindInsertedLabel : 0;
        f.file.header.insertedLabelRow = 0;
    }
};

TEST_P(LastLabelFlags, FollowTheSetAndTheInsertedLabel)
{
    const FlagsCase& c = GetParam();
    EngineState& s = state();
    s.fmtHeader[72] = static_cast<std::uint8_t>(c.rows);
    s.fmtHeader[74] = 1;
    s.CondFlagDW = c.condFlag;
    s.InsNumSW = 1;
    s.InsertModeBL = c.insertMode;
    insertedLabelRow(c.insertedLabel);
    // 7 is neither 0 nor 1, so a flag the call leaves alone can be told from one it sets.
    s.LastLabelBL = s.EndOfJobBL = 7;
    SetLastLabelFlagsFnV(c.setIndex, c.setCount, c.mode);
    EXPECT_EQ(s.LabelCutBL, c.expected);
    if (c.rows == 1) {
        EXPECT_EQ(s.LastLabelBL, c.expected);
        EXPECT_EQ(s.EndOfJobBL, c.expected);
    } else {
        EXPECT_EQ(s.LastLabelBL, 7u) << "a multi-up sheet only clears the cut";
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, LastLabelFlags,
                         ::testing::Values(FlagsCase{"first_of_three_sets", 1, 0, 3, 1, false, 0, 0, 0},
                                           FlagsCase{"last_of_three_sets", 1, 2, 3, 1, false, 0, 0, 1},
                                           FlagsCase{"all_at_once", 1, 0, 3, 0, false, 0, 0, 1},
                                           FlagsCase{"multi_up_sheet", 2, 2, 3, 1, false, 0, 0, 0},
                                           FlagsCase{"inserted_label_follows", 1, 2, 3, 1, true, 0x2004, 0, 0},
                                           FlagsCase{"inserted_label_precedes", 1, 2, 3, 1, true, 0x0004, 0, 1},
                                           FlagsCase{"cut_next_to_inserted", 1, 2, 3, 1, true, 0x22004, 0, 1},
                                           FlagsCase{"printing_the_inserted_label", 1, 2, 3, 1, true, 0x2004, 1, 1}),
                         platform::testing::CaseName{});

TEST_F(PlugInHost, PrinterErrorsTakeTheirTextFromTheRoad)
{
    state().condition.type = 4;
    ShowPrinterErrorMsgFnV(nullptr, 40019, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);

    // A type 259 printer takes its message from the plug-in's last error on condition.printerNo,
    // so that number must be the port scripted to fail below, 2.
    state().condition.type = 259;
    state().condition.printerNo = 2;
    ShowPrinterErrorMsgFnV(nullptr, 40019, 0);
    EXPECT_EQ(boxes.shown().size(), 1u) << "no plug-in bound: nothing to show";

    installUsual();
    script("2 open 60400\n");
    ASSERT_EQ(FindPrinterPlugInFnBL(259, &state().plugIn), 1);
    YvPrJobInfo job{};
    // The plug-in shows its own box during this failed open, the second in the count.
    // ShowPrinterErrorMsgFnV adds the third, with the plug-in's text for 60400 though 40019 was
    // passed.
    state().plugIn.entries.YvPrInitPrinter(2, &job);
    ASSERT_EQ(boxes.shown().size(), 2u);
    ShowPrinterErrorMsgFnV(nullptr, 40019, 0);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_NE(boxes.shown()[2].text.find("IP address is not set"), std::string::npos);
}

}  // namespace
}  // namespace printengine::testing

namespace printengine::testing {
namespace {

class NewFormatCondition : public PlugInHost {};

// A new label format starts from the stored condition, read by the engine,
// and asks the engine which types a plug-in offers.
TEST_F(NewFormatCondition, ComesFromTheEnginesConditionAndPlugIns)
{
    installUsual();
    ini("[Print Condition]\r\nPrinterType=259\r\nSpeed=4\r\nContrast=6\r\nCutNum=2\r\nPrinterNo=3\r\n");
    PrintCondition c{};
    LoadPrintCondFnPV(&c);
    EngineConditionSource source;
    const labelformat::PrintConditionBytes b = source.load();
    // The same 20 bytes as the format header keeps them.
    EXPECT_EQ(labelformat::encodeCondition(b), std::string(reinterpret_cast<const char*>(&c), sizeof c));
    EXPECT_EQ(b.printerType, 259);
    EXPECT_EQ(b.printerNumber, c.printerNo);

    EXPECT_TRUE(source.plugInOffers(259));
    EXPECT_TRUE(source.plugInOffers(268));
    EXPECT_FALSE(source.plugInOffers(300));
    EXPECT_FALSE(source.plugInOffers(4));  // not a plug-in type
    // Asking leaves the engine's own plug-in as it was.
    EXPECT_FALSE(state().plugIn.bound());
    EXPECT_FALSE(stillLoaded(folder / "libYVPRTEST259A.so"));
}

TEST_F(NewFormatCondition, ConditionItemsAreTheEnginesAnswers)
{
    installUsual();
    EngineConditionSource source;
    for (std::uint16_t type : {1, 4, 7, 15, 16}) {
        EXPECT_EQ(source.offersItem21(type), QueryCondItem21FnBL(type, nullptr) != 0) << type;
        EXPECT_EQ(source.offersItem22(type), QueryCondItem22FnBL(type, nullptr) != 0) << type;
    }
    // The answers are taken before the record is freed, since its entries point into the library.
    // The source is asked afterwards and so has to find the plug-in by itself.
    PrinterPlugIn plugIn;
    ASSERT_EQ(FindPrinterPlugInFnBL(259, &plugIn), 1);
    const bool item21 = QueryCondItem21FnBL(259, &plugIn) != 0, item22 = QueryCondItem22FnBL(259, &plugIn) != 0;
    FreePrinterPlugInFnBL(&plugIn);
    EXPECT_EQ(source.offersItem21(259), item21);
    EXPECT_EQ(source.offersItem22(259), item22);
}

}  // namespace
}  // namespace printengine::testing
