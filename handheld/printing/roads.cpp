/*
 * Carries a label job to one of three printers and reports failure through job.error. The RZ road
 * sends the format as a macro file, then one print file holding the calls of the whole job, and
 * waits for an answer after each packet. The portable and Star roads share eachCopy, which builds
 * the commands for a data line, passes them through a file and calls the road's own sender once
 * per copy. The portable connection outlives a job, while the Star road connects anew for each
 * copy. Fonts, pause, kit and Star port are unlocked file-wide state, so setters and jobs must not
 * overlap.
 */
#include "handheld/roads.h"

#include "common/yvlib.h"
#include "handheld/commands.h"
#include "handheld/settings.h"
#include "platform/handheld/printer_kit.h"
#include "platform/net/socket_ops.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "printengine/protocols/rztext/rztext.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace handheld::printing {
namespace {

namespace fs = std::filesystem;
namespace rztext = printengine::protocols::rztext;
using platform::net::LinkSocket;

constexpr const char* kTag = "Pocketlay";

// Borrowed, not owned: tables given to setRoadFonts must outlive the jobs that use them. Null
// means that roadFonts falls back on the loaded ones.
const fonts::FontTables* g_fonts = nullptr;
void sleepFor(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
// Stands between the roads and the real clock, so the waits of several seconds can be replaced.
// setRoadPause never leaves it null, which is why it is called unchecked.
void (*g_pause)(int) = sleepFor;

// Tables set from outside win on each call, even after a load. Otherwise the fonts are loaded at
// the first use and kept for the life of the process.
const fonts::FontTables& roadFonts()
{
    static fonts::FontTables loaded;
    static bool tried = false;
    if (g_fonts) return *g_fonts;
    if (!tried) {
        // Set before the load, so a failed load is not tried again; later calls then get the empty
        // tables and a job still runs with them.
        tried = true;
        fonts::LoadResult r = fonts::loadFonts();
        if (r.ok)
            loaded = std::move(r.tables);
        else
            settings::trace(kTag, "printer fonts not loaded: %s", r.reason.c_str());
    }
    return loaded;
}

// Text past 599 bytes is cut off. The arguments go through C varargs, so strings must be passed as
// c_str() and types must match the format exactly.
template <class... A>
std::string printed(const char* format, A... args)
{
    char text[600];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

void box(const char* title, const std::string& text)
{
    platform::ui::MessageRequest m;
    m.title = title;
    m.text = text;
    m.icon = platform::ui::Icon::Exclamation;
    platform::ui::showMessage(m);
}

// A command file of the suite's folder, by its device name.
std::string devicePath(const std::string& baseName, const char* extension)
{
    return "\\PallexoII\\" + baseName + extension;
}

// True means that the bytes were written and the file closed without error. On failure the partial
// file is removed, so a later read cannot take it for a whole one.
bool writeWhole(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the stream is tested afterwards; a full disk may show up no
    // earlier than here. A failed open is caught by the same test.
    out.close();
    if (out) return true;
    std::error_code ec;
    fs::remove(path, ec);
    return false;
}

// An empty file gives an empty string; nullopt is kept for a file that could not be opened or
// read.
std::optional<std::string> readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Replaces the extension, so print.out becomes print.bak. A failure is traced but does not change
// the outcome of the job.
void renameToBak(const fs::path& path)
{
    std::error_code ec;
    fs::path bak = path;
    bak.replace_extension(".bak");
    fs::rename(path, bak, ec);
    if (ec) settings::trace(kTag, "%s could not be renamed to .bak", path.c_str());
}

// A view into the string, without a copy: the string must stay alive and unchanged while the span
// is used.
std::span<const std::uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// --------------------------------------------------------------------------
// The RZ text link.

constexpr const char* kRzTitle = "RZ74エラー";
constexpr int kConnectMs = 5000, kLinkTimeoutMs = 10000;
// Largest chunk handed to one send call; a packet of 3000 bytes goes out as 1200, 1200 and 600.
constexpr std::size_t kSendPiece = 1200;
enum : std::uint16_t { kSendFailed = 10820, kPartShort = 10821, kReceiveFailed = 10822, kOpenFailed = 10824 };

void linkMessage(std::uint16_t number)
{
    ErrorMessageBFnV(nullptr, number, 0);
}

bool openLink(LinkSocket& s)
{
    const std::optional<std::uint32_t> address = settings::ipv4(settings::text(settings::kRzIp));
    const long port = settings::number(settings::kRzPort);
    // The port is checked while still a long, because the cast to 16 bits below would turn 65537
    // into 1.
    if (!address || *address == 0 || port <= 0 || port > 65535) {
        settings::trace(kTag, "RZ printer address or port not set");
        linkMessage(kOpenFailed);
        return false;
    }
    if (const int e = s.open(LinkSocket::Kind::Stream, *address, static_cast<std::uint16_t>(port), kConnectMs)) {
        settings::trace(kTag, "RZ printer not reached: %d", e);
        linkMessage(kOpenFailed);
        return false;
    }
    s.setTimeouts(kLinkTimeoutMs, kLinkTimeoutMs);
    return true;
}

// Sends one packet in pieces; a piece taken only in part counts as a failure and is not resumed.
// The drain comes first because readAnswer takes the next result part on the link as the reply to
// this packet.
bool sendPacket(LinkSocket& s, const std::vector<std::uint8_t>& packet)
{
    s.drain();
    for (std::size_t at = 0; at < packet.size(); at += kSendPiece) {
        const auto piece = std::span(packet).subspan(at, std::min(kSendPiece, packet.size() - at));
        if (s.send(piece) != static_cast<long>(piece.size())) {
            linkMessage(kSendFailed);
            return false;
        }
    }
    return true;
}

// Reads parts until the closing one; every part is read whole, however the
// printer's writes cut it.
bool readAnswer(LinkSocket& s)
{
    std::vector<std::uint8_t> part;
    while (true) {
        // wanted is the full length of the part as known so far, not the number of missing bytes.
        // Parsing starts from an empty buffer and is repeated after each receive, so the length
        // may grow as more of the part becomes readable.
        const rztext::ParsedPart p = rztext::parsePart(part);
        if (p.result == rztext::ParsedPart::Complete) {
            if (p.part.type == rztext::kPartResult) {
                const rztext::Result r = rztext::resultOf(p.part);
                if (r.success) return true;
                box("RZ74", platform::text::utf8(r.message));
                return false;
            }
            // Parts of another type are dropped and the wait for the result part goes on.
            part.clear();
            continue;
        }
        const std::size_t have = part.size();
        // The buffer is stretched to the wanted length, filled behind the bytes already there,
        // then cut back to what came. With 8 wanted and 3 received, the next round asks for the
        // remaining 5.
        part.resize(p.wanted);
        const long got = s.receive(std::span(part).subspan(have));
        if (got <= 0) {
            // The printer closing inside a part leaves the part short.
            linkMessage(got == 0 && have > 0 ? kPartShort : kReceiveFailed);
            return false;
        }
        part.resize(have + static_cast<std::size_t>(got));
    }
}

void closeLink(LinkSocket& s)
{
    if (const int e = s.closeOrderly()) box("RZ-LAN DEBUG", printed("closesocket failed, err=%i", e));
}

}  // namespace

namespace rzlink {

// Sends one file over a link of its own, and shows a message box for most failures itself; callers
// add only job.error. An empty file still opens and closes the link, and counts as success.
bool sendFile(const std::string& localPath, bool printFile)
{
    const std::optional<std::string> bytes = readWhole(localPath);
    if (!bytes) {
        box(kRzTitle, printed("マクロファイルを読み込みにエラーが発生しました。\r\nLE=%i", errno));
        return false;
    }
    LinkSocket s;
    if (!openLink(s)) {
        box(kRzTitle, printed("RZ74のイニシャルに失敗しました。\r\nLE=%i", s.lastError()));
        return false;
    }
    bool ok = true;
    if (!bytes->empty()) {
        std::optional<std::vector<std::string>> pieces;
        // A print file may be spread over several packets, cut between labels. A macro file is not
        // split, so it has to fit into one packet.
        if (printFile)
            pieces = rz::splitPrintFile(*bytes, rztext::kMaxPacketData);
        else if (bytes->size() <= rztext::kMaxPacketData)
            pieces = std::vector<std::string>{*bytes};
        if (!pieces) settings::trace(kTag, "%s is too large for the printer's packets", localPath.c_str());
        ok = pieces.has_value();
        for (std::size_t i = 0; ok && i < pieces->size(); ++i) {
            // The packet is dereferenced unchecked, which relies on the pieces having been held to
            // kMaxPacketData above.
            if (!sendPacket(s, *rztext::packet(bytesOf((*pieces)[i])))) {
                box(kRzTitle, printed("RZ74のデータ送信に失敗しました。\r\nLE=%i", s.lastError()));
                ok = false;
            } else {
                // The next piece waits for this answer, so a refusal by the printer stops the rest
                // of the file. readAnswer has already shown its message.
                ok = readAnswer(s);
            }
        }
        if (!pieces) box(kRzTitle, printed("RZ74のデータ送信に失敗しました。\r\nLE=%i", 0));
    }
    closeLink(s);
    return ok;
}

}  // namespace rzlink

// The macro goes first because the calls in the print file refer to it by name. The calls for the
// whole job are then built before the print file is written, so one refused line means that no
// label is printed, though the macro has already been sent.
bool rzRoad(const Road&, RoadJob& job)
{
    const LoadedFormat& f = job.format;
    const std::string macroDevice = devicePath(f.baseName, ".mac");
    const fs::path macroPath = settings::localPath(macroDevice);
    if (!writeWhole(macroPath, rz::macro(f, roadFonts())) || !rzlink::sendFile(macroPath, false)) {
        job.error = printed("フォーマットマクロ(%s)送信に失敗しました。", macroDevice.c_str());
        return false;
    }
    std::vector<std::string> calls;
    long copies = 0;
    while (std::optional<std::string> line = job.lines.next()) {
        Built b = rz::call(f, *line);
        if (!b.ok) {
            job.error = b.error;
            return false;
        }
        calls.push_back(std::move(b.bytes));
        // A negative count must not lower the total reported to job.sent.
        copies += std::max(b.copies, 0L);
    }
    const std::string printDevice = "\\PallexoII\\print.out";
    const fs::path printPath = settings::localPath(printDevice);
    if (!writeWhole(printPath, rz::printFile(calls))) {
        job.error = printed("\"%s\"ファイルオーペン（書き込み）に失敗しました。", printDevice.c_str());
        return false;
    }
    bool ok = true;
    // Without data lines nothing is sent and the job succeeds with a total of 0, whereas eachCopy
    // treats a job without labels as an error.
    if (!calls.empty() && !rzlink::sendFile(printPath, true)) {
        job.error = "データ送信に失敗しました。";
        ok = false;
    }
    // Done after a failed send too, so the last print file stays readable as print.bak.
    renameToBak(printPath);
    if (ok && job.sent) job.sent(copies);
    return ok;
}

// --------------------------------------------------------------------------
// The portable printer.

namespace {

class UnavailableKit final : public PortableKit {
public:
    static constexpr int kNotAvailable = -1;
    int power(int) override { return 0; }
    bool open(const std::string&, int& error) override { return (error = kNotAvailable), false; }
    bool print(std::span<const std::uint8_t>, int& error) override { return (error = kNotAvailable), false; }
    bool sense(int& error) override { return (error = kNotAvailable), false; }
    void close(int& error) override { error = 0; }
    bool find(std::string&, int& error) override { return (error = kNotAvailable), false; }
};
UnavailableKit g_unavailable;

namespace kit = platform::handheld;
// DeviceKit::power hands its code straight to the platform, so both sets of constants must agree.
static_assert(PortableKit::kPowerOn == kit::kPowerOn && PortableKit::kPowerOff == kit::kPowerOff);
// Maps the platform calls, where nonzero means success, to bool. power is different: its result is
// passed on as an error code, and connectPortable takes 0 as success.
class DeviceKit final : public PortableKit {
public:
    int power(int code) override { return kit::fhtUpow(code); }
    bool open(const std::string& address, int& error) override { return kit::fhtPrOpen(0, address, &error) != 0; }
    bool print(std::span<const std::uint8_t> bytes, int& error) override
    {
        unsigned written = 0;
        return kit::fhtPrPrint(bytes.data(), bytes.size(), 1, &written, 0, &error) != 0;
    }
    bool sense(int& error) override
    {
        std::uint8_t status = 0;
        return kit::fhtPrSense(&status, &error) != 0;
    }
    void close(int& error) override { kit::fhtPrClose(&error); }
    bool find(std::string& address, int& error) override { return kit::fhtPrFind(1, 1, &address, &error) != 0; }
};
PortableKit* g_kit = &g_unavailable;
// Stays true between jobs, so the next portableRoad skips power-on and open until closePortable or
// a failed transfer clears it.
bool g_portableOpen = false;

constexpr int kReconnectWaitMs = 4000;

// Power on and open; the error text on failure.
std::optional<std::string> connectPortable(PortableKit& kit)
{
    if (const int e = kit.power(PortableKit::kPowerOn)) return printed("BT電源オン失敗  コード：%d", e);
    int error = 0;
    if (!kit.open(settings::text(settings::kBtAddress), error)) {
        // The same wait comes before each power-off in this file. The open error is kept apart
        // from the result of power, so the text below still shows why open failed.
        g_pause(kReconnectWaitMs);
        kit.power(PortableKit::kPowerOff);
        return printed("オープン失敗  コード：%d", error);
    }
    g_portableOpen = true;
    return std::nullopt;
}

// Returns false so that a road can set the error and leave in one statement.
bool fail(RoadJob& job, std::string text)
{
    settings::trace(kTag, "%s", text.c_str());
    job.error = std::move(text);
    return false;
}

// Writes the command file, reads it back and hands the bytes on.
template <class Send>
bool eachCopy(RoadJob& job, const char* extension, Built (*build)(const LoadedFormat&, std::string_view), Send send)
{
    // One file per format, overwritten for each data line; after the job it holds the commands of
    // the last line written.
    const std::string device = devicePath(job.format.baseName, extension);
    const fs::path path = settings::localPath(device);
    bool sentAny = false;
    while (std::optional<std::string> line = job.lines.next()) {
        const Built b = build(job.format, *line);
        if (!b.ok) return fail(job, b.error);
        std::optional<std::string> bytes;
        if (writeWhole(path, b.bytes)) bytes = readWhole(path);
        if (!bytes) return fail(job, printed("CMDファイル作成失敗:%s", device.c_str()));
        // A count of zero or less skips the line. Copies are reported one by one, so those sent
        // before a failure remain counted.
        for (long copy = 0; copy < b.copies; ++copy) {
            // The sender has already set job.error through fail.
            if (!send(*bytes)) return false;
            sentAny = true;
            if (job.sent) job.sent(1);
        }
    }
    // Reached without a copy when there were no data lines or when their counts were all zero or
    // less.
    if (!sentAny) return fail(job, "印刷するラベルがデータファイルにありませんでした。");
    return true;
}

// Gives portable::commands the signature eachCopy expects by adding the fonts.
Built portableBuild(const LoadedFormat& f, std::string_view line)
{
    return portable::commands(f, roadFonts(), line);
}
Built starBuild(const LoadedFormat& f, std::string_view line)
{
    return star::commands(f, line);
}

}  // namespace

PortableKit& deviceKit()
{
    static DeviceKit device;
    return device;
}
PortableKit& portableKit()
{
    return *g_kit;
}
// Clears the open flag without closing the old kit, so closePortable has to be called before the
// swap; afterwards it would do nothing. Null brings back the unavailable kit.
void setPortableKit(PortableKit* kit)
{
    g_kit = kit ? kit : &g_unavailable;
    g_portableOpen = false;
}
bool portableConnected()
{
    return g_portableOpen;
}
// Order matters: close the printer, wait, then cut the power. An error from close is dropped.
void closePortable()
{
    if (!g_portableOpen) return;
    int error = 0;
    g_kit->close(error);
    g_portableOpen = false;
    g_pause(kReconnectWaitMs);
    g_kit->power(PortableKit::kPowerOff);
}

bool portableRoad(const Road&, RoadJob& job)
{
    PortableKit& kit = *g_kit;
    if (!g_portableOpen)
        if (std::optional<std::string> why = connectPortable(kit)) return fail(job, *why);
    // A failed transfer is repeated once, from the first byte, after closing, power-off and a new
    // connection. A second failure ends the job and leaves the flag false, so the next job starts
    // with power-on.
    return eachCopy(job, ".cmf", portableBuild, [&](const std::string& bytes) {
        int error = 0;
        if (!kit.print(bytesOf(bytes), error)) {
            // Traced before the close, which writes its own code into error.
            settings::trace(kTag, "転送失敗  コード：%d", error);
            g_portableOpen = false;
            kit.close(error);
            g_pause(kReconnectWaitMs);
            kit.power(PortableKit::kPowerOff);
            if (std::optional<std::string> why = connectPortable(kit)) return fail(job, *why);
            if (!kit.print(bytesOf(bytes), error)) {
                g_portableOpen = false;
                return fail(job, printed("転送失敗  コード：%d", error));
            }
        }
        // A copy counts as sent only once the status query has succeeded as well.
        if (!kit.sense(error)) return fail(job, printed("状態取得失敗  コード：%d", error));
        return true;
    });
}

// --------------------------------------------------------------------------
// The Star printer.

namespace {
std::uint16_t g_starPort = star::kPort;
constexpr int kStarCloseWaitMs = 1000;
}  // namespace

void star::setPort(std::uint16_t port)
{
    g_starPort = port;
}

// The address is checked before a data line is taken, so a bad setting uses up no lines.
bool starRoad(const Road&, RoadJob& job)
{
    const std::optional<std::uint32_t> address = settings::ipv4(settings::text(settings::kStarIp));
    if (!address || *address == 0)
        return fail(job, "Starプリンタのアドレスが正しくありません。HT設定で直してください。");
    return eachCopy(job, ".sta", starBuild, [&](const std::string& bytes) {
        LinkSocket s;
        if (const int e = s.open(LinkSocket::Kind::Stream, *address, g_starPort, kConnectMs))
            return fail(job, printed("状態取得失敗  コード：%d", e));
        s.setTimeouts(kLinkTimeoutMs, kLinkTimeoutMs);
        // send may take fewer bytes than offered, so the loop goes on from the first unsent one;
        // zero or an error ends the copy.
        for (std::size_t at = 0; at < bytes.size();) {
            const long sent = s.send(bytesOf(bytes).subspan(at));
            if (sent <= 0) {
                // Read before abandon, so that dropping the link cannot disturb the code being
                // reported.
                const int e = s.lastError();
                s.abandon();
                return fail(job, printed("状態取得失敗  コード：%d", e));
            }
            at += static_cast<std::size_t>(sent);
        }
        // Nothing is read back from the printer; the link is just held for another second before
        // it is dropped.
        g_pause(kStarCloseWaitMs);
        s.abandon();
        return true;
    });
}

void setRoadFonts(const fonts::FontTables* tables)
{
    g_fonts = tables;
}
// Null restores the real sleep.
void setRoadPause(void (*pause)(int))
{
    g_pause = pause ? pause : sleepFor;
}

}  // namespace handheld::printing
