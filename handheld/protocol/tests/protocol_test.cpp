/*
 * Checks the protocol functions against bytes and offsets written out by hand, so that a builder
 * and a reader changed in the same wrong way do not simply agree with each other. Other cases go
 * round trip, from a builder through parseFrame or pushRequest and back to the values put in.
 * Limits are tried on both sides, such as the longest download frame and one byte more. The tests
 * share no state and run in any order.
 */
#include "handheld/protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace handheld::protocol;
using namespace std::string_literals;

// Takes numbers rather than a literal, so zero bytes stay in the string and do not end it.
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

// The last number in each row is the check byte, worked out by hand. For the end frame: 0x31 ^
// 0x02 ^ 0x00 ^ 0x45 ^ 0x44 ^ 0x03 = 0x31.
TEST(ProtocolFrames, FixedFramesByteByByte)
{
    struct Case {
        const char* name;
        std::string built;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ok", okFrame(), bytes({0x02, '1', 0x02, 0x00, 'O', 'K', 0x03, 0x34})},
        {"end", endFrame(), bytes({0x02, '1', 0x02, 0x00, 'E', 'D', 0x03, 0x31})},
        {"ng", ngFrame(), bytes({0x02, '1', 0x06, 0x00, 'N', 'G', 'E', 'R', 'N', 'F', 0x03, 0x22})},
        {"connect", connectFrame(makeHeader(1)), bytes({0x02, 'C', 'P', 0x78, '0', '1', 0x02, '0', '2', 0x03, 0x69})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

TEST(ProtocolFrames, TerminalNumberOutsideOneToFifteenIsOne)
{
    // 0 and 16 lie just outside the range, 1 and 15 just inside. 9 shows the leading zero.
    struct Case {
        long machineNo;
        const char* terminal;
    } cases[] = {{0, "01"}, {1, "01"}, {9, "09"}, {15, "15"}, {16, "01"}, {-3, "01"}};
    for (const Case& c : cases) {
        EXPECT_EQ(terminalNumber(c.machineNo), c.terminal) << c.machineNo;
        const RzcHeader h = makeHeader(c.machineNo);
        EXPECT_EQ(std::string(h.terminal, 2), c.terminal);
        // The terminal number is at offset 4 of the connect frame; in a request body it is at 7,
        // behind the four fixed characters and the three digits of field 1.
        EXPECT_EQ(connectFrame(h).substr(4, 2), c.terminal);
        EXPECT_EQ(requestBody(h, "STAT", "1").substr(7, 2), c.terminal);
    }
}

TEST(ProtocolFrames, RequestBodyFieldsAndFrame)
{
    // field4 stays at the zero makeHeader gave it and must still fill its eight digits.
    RzcHeader h = makeHeader(12);
    h.field1 = 7;
    h.field3 = 42;
    h.field5 = 12345678;
    const std::string body = requestBody(h, "LFMT", kListRequest);
    EXPECT_EQ(body, "0220"s + "007" + "12" + "00000042" + "00000000" + "12345678" + "LFMT" + "0:ALL");
    ASSERT_EQ(body.size(), kRequestBodyBytes + 5);
    const std::string f = requestFrame(h, "LFMT", kListRequest);
    ASSERT_EQ(f.size(), body.size() + 6);
    EXPECT_EQ(f[0], 0x02);
    EXPECT_EQ(f[1], '0');
    // The body has 37 + 5 = 42 bytes, so the low length byte holds the whole value and the high
    // one is 0.
    EXPECT_EQ(static_cast<unsigned char>(f[2]), body.size());
    EXPECT_EQ(f[3], 0);
    EXPECT_EQ(f.substr(4, body.size()), body);
    EXPECT_EQ(f[f.size() - 2], 0x03);
    // The length f.size() - 2 leaves out the STX in front and the check byte at the end.
    EXPECT_EQ(static_cast<std::uint8_t>(f.back()), checkByte(std::string_view(f).substr(1, f.size() - 2)));
    // The command at frame offsets 37-40, the payload from 41.
    EXPECT_EQ(f.substr(37, 4), "LFMT");
    EXPECT_EQ(f.substr(41, 5), "0:ALL");
}

TEST(ProtocolPayloads, FileNameAndFileInfo)
{
    const std::optional<std::string> name = fileNamePayload("A.FMT");
    ASSERT_TRUE(name);
    ASSERT_EQ(name->size(), 256u);
    // The s suffix keeps the written NUL, so six characters are compared, the terminator among
    // them.
    EXPECT_EQ(name->substr(0, 6), "A.FMT\0"s);
    EXPECT_EQ(name->find_first_not_of('\0', 5), std::string::npos);
    // 256 bytes would leave no room for the NUL; 255 is the longest name that fits.
    EXPECT_FALSE(fileNamePayload(std::string(256, 'x')));

    const std::optional<std::string> info = fileInfoPayload("A.FMT", 2500);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->size(), kFileInfoBytes);
    // Behind the 256 name bytes, 2500 is 0x09C4, low byte first in four bytes, then 3 blocks in
    // two.
    EXPECT_EQ(info->substr(256), bytes({0xC4, 0x09, 0, 0, 3, 0}));
}

TEST(ProtocolPayloads, UploadBlockCounts)
{
    // 65535000 is 65535 full blocks, the last size that fits; one byte more needs block 65536.
    struct Case {
        std::uint64_t size;
        std::uint16_t blocks;
    } cases[] = {{0, 0}, {1, 1}, {1000, 1}, {1001, 2}, {2500, 3}, {65535000, 65535}};
    for (const Case& c : cases) EXPECT_EQ(blockCount(c.size), c.blocks) << c.size;
    // A file whose block count the u16 cannot hold is no upload.
    EXPECT_FALSE(blockCount(65535001));
    EXPECT_FALSE(fileInfoPayload("big", 65535001));
}

TEST(ProtocolPayloads, ListInfoAndStatus)
{
    // The values pass through a whole frame, so this also shows that listInfo skips the two status
    // bytes by itself and takes the body as parseFrame gives it.
    const std::string reply = replyFrame("OK", listInfoPayload(700, 3));
    Parsed p = parseFrame(reply, kMaxReplyFrame);
    ASSERT_EQ(p.result, Parsed::Complete);
    EXPECT_EQ(status(p.frame.body), "OK");
    EXPECT_EQ(listInfo(p.frame.body).bytes, 700u);
    EXPECT_EQ(listInfo(p.frame.body).frames, 3u);
    EXPECT_TRUE(failed("EX"));
    EXPECT_TRUE(failed("NG"));
    EXPECT_FALSE(failed("OK"));
    // "ED" marks an end, not a failure.
    EXPECT_FALSE(failed("ED"));
    EXPECT_TRUE(connectAccepted(bytes({0x02, 'O', 'K', 0, 0, 0, 0, 0x03, 0})));
    EXPECT_FALSE(connectAccepted(bytes({0x02, 'N', 'G', 0, 0, 0, 0, 0x03, 0})));
    // "OK" stands in the right place, but three bytes are not the nine of a connect reply.
    EXPECT_FALSE(connectAccepted("\x02OK"));
}

TEST(ProtocolReader, ReadsByLengthPieceByPiece)
{
    // The body is 2 + 500 = 502 bytes and the frame 508. The cuts run from nothing at all to one
    // byte short.
    const std::string f = dataBlockFrame(2, std::string(500, 'z'));
    // Any prefix wants more; the whole frame completes and uses its bytes;
    // the bytes of a second frame behind it stay.
    for (std::size_t cut = 0; cut < f.size(); ++cut) {
        Parsed p = parseFrame(std::string_view(f).substr(0, cut), kMaxReplyFrame);
        ASSERT_EQ(p.result, Parsed::NeedMore) << cut;
        EXPECT_GT(p.wanted, 0u);
        // The reader may ask for less than the rest but never for more, or a caller reading that
        // many would take bytes of the next frame. With 1 byte there it asks for 3, and with 4
        // there for the other 504.
        EXPECT_LE(p.wanted, f.size() - cut);
    }
    const std::string two = f + okFrame();
    Parsed p = parseFrame(two, kMaxReplyFrame);
    ASSERT_EQ(p.result, Parsed::Complete);
    EXPECT_EQ(p.used, f.size());
    EXPECT_EQ(p.frame.type, '2');
    EXPECT_EQ(p.frame.body.size(), 502u);
    EXPECT_TRUE(p.frame.checkMatches);
    // Dropping the used bytes must leave the second frame starting at its STX.
    Parsed q = parseFrame(std::string_view(two).substr(p.used), kMaxReplyFrame);
    ASSERT_EQ(q.result, Parsed::Complete);
    EXPECT_EQ(status(q.frame.body), "OK");
}

TEST(ProtocolReader, RefusesMalformedAndLongerFrames)
{
    // Each bad frame is the good one with a single byte changed. That also makes the check byte
    // wrong, yet the fault named must be the one in the layout.
    const std::string ok = okFrame();
    std::string noStx = ok;
    noStx[0] = 'X';
    std::string badType = ok;
    badType[1] = '7';
    std::string noEtx = ok;
    // Index 6 is where the ETX belongs: 4 head bytes and a body of 2.
    noEtx[6] = 0x04;
    struct Case {
        const char* name;
        std::string in;
        std::size_t max;
        FrameFault fault;
    } cases[] = {
        {"no stx", noStx, kMaxReplyFrame, FrameFault::NoStx},
        {"bad type", badType, kMaxReplyFrame, FrameFault::BadType},
        {"no etx", noEtx, kMaxReplyFrame, FrameFault::NoEtx},
        // 1019 data bytes: 1025 in all, one more than a download frame.
        {"download too long", replyFrame("OK", std::string(1017, 'd')), kMaxDownloadFrame, FrameFault::TooLong},
        // The head alone says so: nothing more is waited for.
        {"push head too long", bytes({0x02, '0', 0x1B, 0x04}), kMaxPushFrame, FrameFault::TooLong},
    };
    for (const Case& c : cases) {
        Parsed p = parseFrame(c.in, c.max);
        EXPECT_EQ(p.result, Parsed::Bad) << c.name;
        EXPECT_EQ(p.fault, c.fault) << c.name;
    }
    // The longest download frame still reads.
    EXPECT_EQ(parseFrame(replyFrame("OK", std::string(1016, 'd')), kMaxDownloadFrame).result, Parsed::Complete);
}

TEST(ProtocolReader, WrongCheckByteIsTakenAndSaidSo)
{
    std::string f = okFrame();
    // XOR with a value other than zero always changes the byte, so the check cannot match by
    // chance.
    f.back() ^= 0x55;
    Parsed p = parseFrame(f, kMaxReplyFrame);
    ASSERT_EQ(p.result, Parsed::Complete);
    EXPECT_FALSE(p.frame.checkMatches);
    EXPECT_EQ(status(p.frame.body), "OK");
}

TEST(ProtocolPush, CommandAndNameOfARequest)
{
    const std::string body = requestBody(makeHeader(1), "DGSF", *fileNamePayload("LABEL.FMT"));
    PushRequest r = pushRequest(body);
    EXPECT_EQ(r.command, "DGSF");
    EXPECT_EQ(r.fileName, "LABEL.FMT");
    // Shorter than 41 frame bytes: no command at all.
    EXPECT_EQ(pushRequest(body.substr(0, 36)).command, "");
    EXPECT_EQ(pushRequest("").command, "");
    // Exactly 37 bytes with no payload is enough for the command.
    EXPECT_EQ(pushRequest(requestBody(makeHeader(1), "FEND", "")).command, "FEND");
}

TEST(ProtocolKinds, CommandLettersPerKind)
{
    struct Case {
        std::int32_t kind;
        const char *list, *download, *upload;
    } cases[] = {{1, "LDBS", "DDBS", "UDBS"},
                 {2, "LFMT", "DGSF", "UFMT"},
                 {3, "LHST", "DHST", "UHST"},
                 {4, "LBMP", "DBMP", "UBMP"},
                 {5, "LBTH", "DBTH", "UBTH"}};
    for (const Case& c : cases) {
        const FileKindRow* row = fileKind(c.kind);
        ASSERT_TRUE(row) << c.kind;
        EXPECT_EQ(row->list, c.list);
        EXPECT_EQ(row->download, c.download);
        EXPECT_EQ(row->upload, c.upload);
        // Compares pointers: both lookups must reach the same row, not just equal letters.
        EXPECT_EQ(fileKindOfDownload(c.download), row);
        EXPECT_EQ(row->uploadWithInfo, c.kind != 5);
    }
    // 0 and 6 are the neighbours of the valid kinds 1 to 5.
    EXPECT_FALSE(fileKind(0));
    EXPECT_FALSE(fileKind(6));
    // The format row breaks the pattern of the others: its download letters are DGSF, so DFMT must
    // find nothing.
    EXPECT_FALSE(fileKindOfDownload("DFMT"));
}

TEST(ProtocolNames, OnlyPlainBaseNames)
{
    struct Case {
        std::string name;
        bool plain;
    } cases[] = {
        {"LABEL.FMT", true},  {"\x95\x5C.fmt", true},  // a double-byte character whose second byte is 0x5C
        {"", false},          {".", false},           {"..", false},
        {"..\\x.fmt", false}, {"a/b.fmt", false},     {"\\PALLEXOII\\x.fmt", false},
        {"C:x.fmt", false},   {"a\nb", false},        {"x.fmt.rzpart", false},
        {"\x81", false},  // a lead byte alone is no CP932 text
    };
    for (const Case& c : cases) EXPECT_EQ(plainBaseName(c.name), c.plain) << c.name;
    // The ending counts in capitals too.
    EXPECT_TRUE(isPartialName(".A.TXT.x1.RZPART"));
    EXPECT_FALSE(isPartialName("A.TXT"));
}

TEST(ProtocolList, NamesOfAListWithAnEightCharacterBuffer)
{
    // The three leading words are a literal of their own because a hex escape takes in every hex
    // digit that follows, and the A to F of the first name would join it.
    std::u16string list = u"\x0002\x0000\x0000"s + u"ABCDEFGHIJKL"s + u'\0' + u"B.FMT"s + u'\0';
    EXPECT_EQ(listCount(list), 2);
    std::size_t pos = 0;
    char16_t buffer[8];
    ASSERT_TRUE(nextFileName(list, pos, buffer, 8));
    // Twelve characters fill the buffer of eight and leave no zero, so the length is given here.
    EXPECT_EQ(std::u16string(buffer, 8), u"ABCDEFGH");
    // pos is now 13, past the whole first name and its zero, so B.FMT comes next and not the
    // cut-off IJKL.
    ASSERT_TRUE(nextFileName(list, pos, buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"B.FMT");
    EXPECT_FALSE(nextFileName(list, pos, buffer, 8));
    // A name that runs to the end of the list without its zero is bounded.
    std::u16string cut = u"\x0001\x0000\x0000XYZ"s;
    pos = 0;
    ASSERT_TRUE(nextFileName(cut, pos, buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"XYZ");
    // pos moved to 4, one past the last character, which must read as the end of the list.
    EXPECT_FALSE(nextFileName(cut, pos, buffer, 8));
    EXPECT_EQ(listFromBytes("A\0B\0"s), u"AB");
}

}  // namespace
