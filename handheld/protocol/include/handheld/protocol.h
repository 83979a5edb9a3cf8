// The handheld's transfer protocol with the PC-side access-point server:
// frames, the request body, the connect frame, the payloads and the command
// letters of each file kind. Pure functions on bytes; the sockets live in
// the client and the push server.
//
// A frame: STX, type ('0' request, '1' reply, '2' data block), u16 body
// length L low byte first, L body bytes, ETX, and the XOR of every byte
// from the type through the ETX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The 18-byte packed record every caller of the client passes; it becomes
// bytes 8-36 of a request.
#pragma pack(push, 1)
struct RzcHeader {
    std::int32_t field1;  // always 0 here
    char terminal[2];     // "01".."15"
    std::int32_t field3;
    std::int32_t field4;
    std::int32_t field5;
};
#pragma pack(pop)
static_assert(sizeof(RzcHeader) == 18);

// The file kinds callers pass.
enum RzcFileKind : std::int32_t {
    kRzcTable = 1,
    kRzcFormat = 2,
    kRzcHistory = 3,
    kRzcImage = 4,
    kRzcBatch = 5,
};

namespace handheld::protocol {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr char kRequest = '0';
constexpr char kReply = '1';
constexpr char kDataBlock = '2';

// Head (STX, type, length) and tail (ETX, check byte) around the body.
constexpr std::size_t kHeadBytes = 4;
constexpr std::size_t kFrameOverhead = 6;
// The request body before the payload: "02", "20", the header fields and
// the command.
constexpr std::size_t kRequestBodyBytes = 37;
constexpr std::size_t kCommandAt = 33;  // in the body (frame offset 37)
constexpr std::size_t kPayloadAt = 37;  // in the body (frame offset 41)

// The longest frame each reader takes: the connect reply, replies to a
// list, upload or state request, a download frame, a push request. A
// longer frame is refused whole.
constexpr std::size_t kConnectReplyBytes = 9;
constexpr std::size_t kMaxReplyFrame = 1500;
constexpr std::size_t kMaxDownloadFrame = 1024;
constexpr std::size_t kMaxPushFrame = 1056;

constexpr std::size_t kFileNameBytes = 256;
constexpr std::size_t kFileInfoBytes = 262;
constexpr std::size_t kListInfoBytes = 32;
constexpr std::size_t kUploadBlockBytes = 1000;
constexpr std::string_view kListRequest = "0:ALL";

// The PC's ports: the handheld connects to the first, the PC pushes to the
// second.
constexpr std::uint16_t kClientPort = 10000;
constexpr std::uint16_t kPushPort = 10001;

// ---- File kinds: one row each ----------------------------------------------
struct FileKindRow {
    RzcFileKind kind;
    std::string_view list;
    std::string_view download;
    std::string_view upload;
    // The upload request carries the size and block count (RzcFileInfo);
    // a batch file's carries its name alone.
    bool uploadWithInfo;
};
const FileKindRow* fileKind(std::int32_t kind);
// The row whose download letters the command is ("DGSF" is a format).
const FileKindRow* fileKindOfDownload(std::string_view command);

// ---- Header and frames -----------------------------------------------------
// "01".."15" for a terminal number, "01" outside 1 to 15.
std::string terminalNumber(long machineNo);
RzcHeader makeHeader(long machineNo);

std::uint8_t checkByte(std::string_view typeThroughEtx);
std::string frame(char type, std::string_view body);
// "02" "20", field 1 as three digits, the terminal number, fields 3 to 5 as
// eight digits each, the command, the payload.
std::string requestBody(const RzcHeader& header, std::string_view command, std::string_view payload);
std::string requestFrame(const RzcHeader& header, std::string_view command, std::string_view payload = {});
std::string connectFrame(const RzcHeader& header);
std::string okFrame();   // 8 bytes
std::string endFrame();  // 8 bytes
std::string ngFrame();   // 12 bytes: "NG" "ERNF"
std::string replyFrame(std::string_view status, std::string_view data = {});
std::string dataBlockFrame(std::uint16_t block, std::string_view data);

// ---- Payloads --------------------------------------------------------------
// 256 bytes, NUL-terminated and zero-filled; nothing for a name of 256
// bytes or more, which the field cannot end.
std::optional<std::string> fileNamePayload(std::string_view ansiName);
// Size divided by 1000, rounded up; nothing when the count does not fit
// the u16 of the request.
std::optional<std::uint16_t> blockCount(std::uint64_t size);
std::optional<std::string> fileInfoPayload(std::string_view ansiName, std::uint64_t size);
std::string listInfoPayload(std::uint32_t listBytes, std::uint16_t frames);
// "OK", "ED", "EX", "NG" or whatever two bytes a reply starts with.
std::string_view status(std::string_view body);
bool failed(std::string_view status);  // "EX" or "NG"
// What follows the two status bytes.
std::string_view frameData(std::string_view body);
struct ListInfo {
    std::uint32_t bytes = 0;
    std::uint16_t frames = 0;
};
ListInfo listInfo(std::string_view replyBody);

// ---- Reading frames by their length ----------------------------------------
enum class FrameFault { None, NoStx, BadType, TooLong, NoEtx };
const char* faultText(FrameFault f);

struct Frame {
    char type = 0;
    std::string body;
    bool checkMatches = true;
};

// Looks at the start of what has arrived: NeedMore until a whole frame is
// there (the head, then L + 2 bytes), Bad when the head or the tail is
// wrong or the frame would be longer than maxFrame, else Complete with the
// bytes it used. A wrong check byte still completes the frame and says so.
struct Parsed {
    enum Result { NeedMore, Complete, Bad } result = NeedMore;
    FrameFault fault = FrameFault::None;
    Frame frame;
    std::size_t used = 0;
    // How many bytes are still wanted before the frame can be judged.
    std::size_t wanted = kHeadBytes;
};
Parsed parseFrame(std::string_view bytes, std::size_t maxFrame);

// The connect reply: 9 bytes, "OK" at bytes 1 and 2.
bool connectAccepted(std::string_view reply);

// ---- Push requests ---------------------------------------------------------
struct PushRequest {
    std::string command;   // empty when the request is too short
    std::string fileName;  // ANSI, up to its NUL
};
PushRequest pushRequest(std::string_view requestBody);

// ---- File names ------------------------------------------------------------
// A pushed or fetched name is a plain base name: not empty, no folder
// separator, drive colon or control character, not "." or "..", valid
// CP932, and not the name of a file being received.
bool plainBaseName(std::string_view ansiName);
// Files being received carry this ending until they are complete; the
// scanner and the loaders never take them.
constexpr std::string_view kPartialSuffix = ".rzpart";
bool isPartialName(std::string_view name);

// ---- The kept file list -----------------------------------------------------
// UTF-16 list: a u16 count, two words not read, then the names, each ended
// by a zero. pos counts characters from the first name.
std::uint16_t listCount(std::span<const char16_t> list);
// Copies the next name, at most capacity characters (not terminated when it
// fills the buffer), and moves past it; false when the list is used up.
bool nextFileName(std::span<const char16_t> list, std::size_t& pos, char16_t* buffer, std::size_t capacity);
// The UTF-16 list from its bytes, low byte first.
std::u16string listFromBytes(std::string_view bytes);

}  // namespace handheld::protocol
