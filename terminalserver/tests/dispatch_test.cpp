// The command table, its two answered commands and the repeat store.
#include "terminalserver/dispatch.h"

#include <gtest/gtest.h>

#include <set>

namespace terminalserver {
namespace {

// Lays a frame out as STX, terminal in bytes 1-2, the byte h, a length in bytes 4-7, the code in
// bytes 8-11, fields from byte 12, then ETX. The length counts code and fields only: the six field
// bytes "030001" give "0010".
std::string frame(std::string_view terminal, std::string_view code, std::string_view fields = "")
{
    // Room for four digits and the terminating null.
    char l[5];
    std::snprintf(l, sizeof l, "%04zu", fields.size() + 4);
    return std::string("\x02") + std::string(terminal) + "h" + l + std::string(code) + std::string(fields) + "\x03";
}

// Drops the 12 bytes up to the end of the code and the closing ETX, 13 in all. A 13-byte reply
// gives an empty string, while one under 12 bytes would make substr throw, so the reply's size
// matters before the call.
std::string dataArea(const std::string& reply)
{
    return reply.substr(12, reply.size() - 13);
}

// GoogleTest builds a new fixture for each test, so every test starts with empty repeat stores.
// Within a test the stores last from one serve() to the next, which is what the repeat tests build
// on.
class Dispatch : public testing::Test {
protected:
    Dispatch()
    {
        // The name is Unicode text here but goes out in Shift_JIS, two bytes a character, which is
        // why the expected replies spell it as escaped bytes.
        server.warehouses[1] = {"第一倉庫", "01", "1", "1", "0", "1", "0", true};
        server.warehouses[7] = {"W7", "02", "0", "0", "0", "0", "1", true};
        server.warehouses[9] = {"W9", "", "", "", "", "", "", true};
        // Listed out of order on purpose: the reply has to show 01 before 07. Terminal 4 gets no
        // list here and so shows what the default one yields.
        terminals.slot(3)->warehouseList = "07,01";
        server.suppliers = {{"S1", "One"}, {"S2", "Two"}};
        server.destinations.assign(12, CodeName{"D", "Dest"});
    }
    Served serve(const std::string& bytes) { return ServeFrame(RequestFrame(bytes), server, terminals, clock); }

    ServerData server;
    TerminalTable terminals;
    // One minute before the new year, so a small step of the clock changes day, month and year
    // together.
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 31, 23, 59)};
};

TEST_F(Dispatch, TheTableHoldsTheFortyFourCodesOnce)
{
    std::set<std::string_view> codes;
    for (const CommandEntry& e : CommandTable()) {
        codes.insert(e.code);
        // Comparing addresses also catches a code entered twice, since a lookup can return only
        // one of the two entries.
        EXPECT_EQ(FindCommand(e.code), &e);
    }
    EXPECT_EQ(codes.size(), 44u);
    EXPECT_EQ(FindCommand("0003")->itemFlag, 1);
    EXPECT_EQ(FindCommand("0031")->itemFlag, 0);
    EXPECT_EQ(FindCommand("0007"), nullptr);
}

struct CodeCase {
    const char* name;
    std::string terminal, code;
    std::string expected;     // the reply's code and data area
    std::string fields = {};  // the request's, from byte 12
};

class Commands : public Dispatch, public testing::WithParamInterface<CodeCase> {};

TEST_P(Commands, AnswerAsTheTableSays)
{
    std::string reply = serve(frame(GetParam().terminal, GetParam().code, GetParam().fields)).reply;
    // Guarantees the header, code and ETX that the substr calls below rely on.
    ASSERT_GE(reply.size(), 13u);
    EXPECT_EQ(reply.substr(1, 3), GetParam().terminal + "h");
    // The expected text starts with the four digits of the reply code, and the data area follows
    // directly.
    EXPECT_EQ(reply.substr(8, 4) + dataArea(reply), GetParam().expected);
}

// The data area is 26 bytes: terminal 2, zeros 5, result 3 and 16 blanks. The no-data and time
// replies fill the same 26 bytes.
const std::string kUnknown =
    "1099"
    "03"
    "00000"
    "201" +
    std::string(16, ' ');

const std::string kNoData =
    "1069"
    "03"
    "120" +
    std::string(21, ' ');

// The two digits after the reply code are a row count in a list reply, but the terminal in a time,
// no-data or unknown-code reply. List rows end in a line feed and have fixed widths: a supplier is
// 8 bytes of code and 40 of name, a warehouse 4 of number, 20 of name and 7 of settings. The last
// four field bytes of a supplier or destination request are the entry to start from, counted from
// 0, so 0001 leaves only S2 and 0020 is past the 12 destinations.
INSTANTIATE_TEST_SUITE_P(Codes, Commands,
                         testing::Values(CodeCase{"Time", "03", "0091",
                                                  "1096"
                                                  "03"
                                                  "20261231"
                                                  "2359" +
                                                      std::string(12, ' ')},
                                         CodeCase{"TimeForAnyTerminal", "99", "0091",
                                                  "1096"
                                                  "99"
                                                  "20261231"
                                                  "2359" +
                                                      std::string(12, ' ')},
                                         CodeCase{"WarehousesOfTheTerminalInNumberOrder", "03", "0026",
                                                  "1066"
                                                  "02"
                                                  "01  \x91\xe6\x88\xea\x91\x71\x8c\xc9" +
                                                      std::string(12, ' ') +
                                                      "0111010\n"
                                                      "07  W7" +
                                                      std::string(18, ' ') + "0200001\n"},
                                         CodeCase{"WarehousesOfTheDefaultList", "04", "0026",
                                                  "1066"
                                                  "01"
                                                  "01  \x91\xe6\x88\xea\x91\x71\x8c\xc9" +
                                                      std::string(12, ' ') + "0111010\n"},
                                         CodeCase{"WarehousesOfTerminal11", "11", "0026",
                                                  "1069"
                                                  "11"
                                                  "120" +
                                                      std::string(21, ' ')},
                                         CodeCase{"SuppliersFromTheFirst", "03", "0023",
                                                  "1063"
                                                  "02"
                                                  "S1      One" +
                                                      std::string(37, ' ') + "\nS2      Two" + std::string(37, ' ') +
                                                      "\n",
                                                  "030000"},
                                         CodeCase{"SuppliersFromTheSecond", "03", "0023",
                                                  "1063"
                                                  "01"
                                                  "S2      Two" +
                                                      std::string(37, ' ') + "\n",
                                                  "030001"},
                                         CodeCase{"DestinationsPastTheEnd", "03", "0024", kNoData, "030020"},
                                         CodeCase{"SuppliersPastEntry199", "03", "0023", kNoData, "030200"},
                                         CodeCase{"SuppliersFromANegativeEntry", "03", "0023", kNoData, "03-001"},
                                         CodeCase{"NotInTheTable", "03", "0007", kUnknown},
                                         CodeCase{"CodeCaseMatters", "03", "009l", kUnknown}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatch, AHandlerWithoutADatabaseAnswersAsForAMissingStatement)
{
    RequestFrame request(frame("03", "0022"));
    ReplyFrame reply(request.bytes(), 2);
    // The context names no database, which is the condition under test.
    CommandContext c{.request = request,
                     .reply = reply,
                     .data = server,
                     .slot = terminals.slot(3),
                     .now = clock.now(),
                     .requestDate = "20261231"};
    // The call does more than return null: it marks the outcome as failed and fills in the reply,
    // as the checks below show. Its result is 301, where an unknown code gets 201.
    EXPECT_EQ(CommandDatabase(c), nullptr);
    EXPECT_FALSE(c.outcome.ok);
    std::string r(reply.wire());
    EXPECT_EQ(r.substr(8, 4) + dataArea(r),
              "1099"
              "03"
              "00000"
              "301" +
                  std::string(16, ' '));
}

// A goods-in result: running it again would book it twice.
const std::string kResult = frame("03", "0011", std::string(40, '1'));

TEST_F(Dispatch, ARepeatedCommandThatChangesDataIsAnsweredFromTheStore)
{
    Served first = serve(kResult);
    clock.set(platform::makeLocalTime(2027, 1, 1, 0, 1));
    Served again = serve(kResult);
    // The flag is the real proof here, since running the command anew could give the same refusal
    // and so equal bytes.
    EXPECT_TRUE(again.repeated);
    EXPECT_EQ(again.reply, first.reply);
}

TEST_F(Dispatch, ARepeatedTimeRequestGetsTheTimeOfNow)
{
    std::string a = frame("03", "0091");
    serve(a);
    clock.set(platform::makeLocalTime(2027, 1, 1, 0, 1));
    Served again = serve(a);
    EXPECT_FALSE(again.repeated);
    // Skips the two terminal digits and reads date and time. A stored answer would still show
    // 202612312359.
    EXPECT_EQ(dataArea(again.reply).substr(2, 12), "202701010001");
    // The store pairs with the last request: a result after it is still
    // answered from it.
    serve(kResult);
    EXPECT_TRUE(serve(kResult).repeated);
}

// Which commands the store answers: those that book, mark, count or leave
// files; a read answers anew.
TEST_F(Dispatch, OnlyCommandsThatChangeDataAreAnsweredFromTheStore)
{
    // Kept by hand apart from the table, so a command whose effect changes there has to be changed
    // here as well.
    const std::set<std::string_view> changing{"0001", "0002", "0003", "0004", "0005", "0008", "0011", "0012", "0013",
                                              "0014", "0015", "0016", "0017", "0018", "0021", "0031", "0032", "0033",
                                              "0034", "0035", "0042", "0043", "0044", "0049", "0051", "0060", "0061"};
    for (const CommandEntry& e : CommandTable()) {
        // The equality works both ways: it fails for a listed code that only reads and for an
        // unlisted one that changes data.
        EXPECT_EQ(e.effect == Effect::Changes, changing.count(e.code) == 1) << e.code << " " << e.command;
        // A new table per code, filled without running a handler, leaves the command's effect as
        // the only thing that can decide. The request is noted before the reply because
        // noteRequest clears the stored reply.
        TerminalTable table;
        RequestFrame request(frame("04", e.code));
        table.noteRequest(request);
        table.noteReply(frame("04", "1099"));
        EXPECT_EQ(StoredReply(request, table) != nullptr, e.effect == Effect::Changes) << e.code;
    }
    // A code the table does not know changes nothing.
    TerminalTable table;
    RequestFrame unknown(frame("04", "0007"));
    table.noteRequest(unknown);
    table.noteReply(frame("04", "1099"));
    EXPECT_EQ(StoredReply(unknown, table), nullptr);
}

TEST_F(Dispatch, OnlyTheLastRequestIsStored)
{
    Served first = serve(kResult);
    // This read is not answered from the store itself, yet it takes the terminal's single place
    // there and pushes the result out.
    serve(frame("03", "0026"));
    Served third = serve(kResult);
    EXPECT_FALSE(third.repeated);
    EXPECT_EQ(third.reply, first.reply);  // dispatched anew: the same refusal
}

TEST_F(Dispatch, TerminalsKeepTheirOwnStores)
{
    Served three = serve(kResult);
    // The same command and fields from terminal 4 land in slot 4 and leave the pair of terminal 3
    // in place.
    serve(frame("04", "0011", std::string(40, '1')));
    EXPECT_TRUE(serve(kResult).repeated);
    EXPECT_EQ(terminals.slot(3)->lastReply, three.reply);
}

TEST_F(Dispatch, NumbersOutsideOneToTenAreNeverRepeats)
{
    // Terminal 00 has no slot, so noting its request and reply does nothing and the second frame
    // finds nothing to match.
    std::string a = frame("00", "0011", std::string(40, '1'));
    serve(a);
    EXPECT_FALSE(serve(a).repeated);
}

TEST_F(Dispatch, JustAfterMidnightTheNewDay)
{
    clock.set(platform::makeLocalTime(2027, 1, 1, 0, 0));
    // Midnight reads as 0000 of the new date, not as 2400 of the old one.
    EXPECT_EQ(dataArea(serve(frame("05", "0091")).reply).substr(2, 12), "202701010000");
}

}  // namespace
}  // namespace terminalserver
