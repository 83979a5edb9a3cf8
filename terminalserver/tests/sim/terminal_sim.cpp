/*
 * Builds a terminal's request frames, exchanges them with the server over a blocking TCP socket,
 * and checks and reads the replies. lineRequest, inquiryRequest and productRequest lay out the
 * fields and pass them to request, which adds the head and the ETX. Terminal sends such a frame as
 * it is; its reply cuts whole frames from buffer_, which fill adds to. A frame can then go to
 * check, which holds it against the table in replies, or to readLine and readCheckLine, which pick
 * out the values by position. Once fill has set eof_, no more bytes are awaited.
 */
#include "terminal_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace sim {

namespace {

constexpr char STX = 0x02, ETX = 0x03;

// The offset counts from the first byte after the reply code, so offset 0 is byte 12 of the frame.
// In a list entry it counts from the start of that entry.
struct Field {
    int offset, width;
    // check looks at the content of N, n, S, L and A fields; any other letter only asks that the
    // field lies within the data.
    char enc;  // A N Q D S, n (N or blank), or L for a literal
};

struct ReplyTable {
    // The length includes the four code bytes: 30 means 26 bytes of data, as in 1096 with 2 + 8 +
    // 4 + 12.
    int length;  // L, or 0 when it varies
    std::vector<Field> fields;
    // Zero means the reply holds no list, and check then looks for no count.
    int entryBytes = 0;  // lists: one entry's bytes after the count
    std::vector<Field> entry;
    // An offset in the data; the entries begin two bytes later. In 1046 the count is at 114 and
    // the first entry at 116.
    int countAt = 0;  // lists: where the two-digit count stands
};

// The fixed part of the goods-in and goods-out line replies. The line
// index is blank in the answer that names no line ('n': digits or blanks).
const std::vector<Field> kLineFields{{0, 2, 'A'},    {2, 10, 'A'},  {12, 16, 'A'}, {28, 32, 'A'},  {61, 56, 'A'},
                                     {117, 4, 'A'},  {141, 4, 'A'}, {145, 4, 'A'}, {183, 8, 'n'},  {191, 16, 'A'},
                                     {207, 16, 'S'}, {239, 6, 'N'}, {245, 6, 'N'}, {252, 16, 'A'}, {277, 1, 'L'}};

// The replies this simulator knows, from the terminal's reply tables.
const std::map<std::string, ReplyTable>& replies()
{
    // Built once, at the first call. Bytes that no field covers are not checked: in kLineFields
    // byte 60 lies between the field ending at 59 and the one starting at 61.
    static const std::map<std::string, ReplyTable> table{
        {"1096", {30, {{0, 2, 'A'}, {2, 8, 'N'}, {10, 4, 'N'}, {14, 12, 'S'}}, 0, {}}},
        {"1099", {30, {{0, 2, 'A'}, {2, 5, 'N'}, {7, 3, 'N'}, {10, 16, 'S'}}, 0, {}}},
        {"1069", {30, {{0, 2, 'A'}, {2, 3, 'N'}, {5, 21, 'S'}}, 0, {}}},
        {"1051", {30, {{0, 2, 'A'}, {2, 3, 'N'}, {5, 2, 'N'}, {7, 19, 'S'}}, 0, {}}},
        {"1053", {30, {{0, 2, 'A'}, {2, 3, 'N'}, {5, 2, 'N'}, {7, 19, 'S'}}, 0, {}}},
        {"1055", {30, {{0, 2, 'A'}, {2, 3, 'N'}, {5, 2, 'N'}, {7, 19, 'S'}}, 0, {}}},
        // The stocktaking line and the answer without one.
        {"1045",
         {0,
          {{0, 2, 'A'},
           {2, 10, 'A'},
           {12, 16, 'A'},
           {28, 32, 'A'},
           {61, 56, 'A'},
           {117, 4, 'A'},
           {121, 28, 'S'},
           {183, 8, 'N'},
           {191, 16, 'A'},
           {207, 16, 'S'},
           {223, 16, 'A'},
           {239, 6, 'N'},
           {245, 6, 'N'},
           {252, 16, 'A'},
           {277, 1, 'L'}},
          0,
          {}}},
        {"1047", {30, {{0, 2, 'A'}, {2, 24, 'S'}}, 0, {}}},
        // The urgent entry: item, warehouse and cell, order, index, lot.
        {"1061",
         {0,
          {{0, 16, 'A'},
           {16, 32, 'A'},
           {49, 56, 'A'},
           {113, 2, 'A'},
           {115, 10, 'A'},
           {154, 8, 'A'},
           {166, 4, 'A'},
           {170, 4, 'A'},
           {182, 1, 'A'},
           {195, 16, 'A'},
           {211, 8, 'N'},
           {235, 16, 'A'},
           {259, 1, 'L'}},
          0,
          {}}},
        {"1046",
         {0,
          {{0, 16, 'A'}, {16, 32, 'A'}, {48, 56, 'A'}, {104, 8, 'N'}, {112, 2, 'A'}, {114, 2, 'N'}},
          75,
          {{0, 10, 'A'}, {10, 16, 'A'}, {26, 8, 'N'}, {34, 24, 'A'}, {58, 16, 'A'}, {74, 1, 'L'}},
          114}},
        {"1044",
         {0,
          {{0, 16, 'A'}, {16, 32, 'A'}, {48, 2, 'A'}, {50, 2, 'N'}},
          57,
          {{0, 10, 'A'}, {10, 16, 'A'}, {26, 16, 'A'}, {42, 6, 'N'}, {48, 8, 'N'}, {56, 1, 'L'}},
          50}},
        {"1063", {0, {{0, 2, 'N'}}, 49, {{0, 8, 'A'}, {8, 40, 'A'}, {48, 1, 'L'}}}},
        {"1064", {0, {{0, 2, 'N'}}, 49, {{0, 8, 'A'}, {8, 40, 'A'}, {48, 1, 'L'}}}},
        {"1066",
         {0, {{0, 2, 'N'}}, 32, {{0, 2, 'N'}, {2, 2, 'S'}, {4, 20, 'A'}, {24, 2, 'A'}, {26, 5, 'A'}, {31, 1, 'L'}}}},
        // Line requests and master lists.
        {"1041", {0, kLineFields, 0, {}}},
        {"1042", {0, kLineFields, 0, {}}},
        {"1048", {30, {{0, 2, 'A'}, {2, 24, 'S'}}, 0, {}}},
        {"1049", {30, {{0, 2, 'A'}, {2, 24, 'S'}}, 0, {}}},
        {"1062", {0, {{0, 2, 'N'}}, 25, {{0, 4, 'A'}, {4, 20, 'A'}, {24, 1, 'L'}}}},
        {"1065", {0, {{0, 2, 'N'}}, 15, {{0, 4, 'A'}, {4, 10, 'A'}, {14, 1, 'L'}}}},
        {"1067", {0, {{0, 2, 'N'}}, 40, {{0, 16, 'A'}, {16, 12, 'A'}, {28, 10, 'A'}, {38, 1, 'A'}, {39, 1, 'L'}}}},
        // Product orders, the mixing checks, the acknowledgement, slip
        // and destination progress, the item search.
        {"1032", {0, {{0, 2, 'A'}, {2, 2, 'A'}}, 0, {}}},
        {"1058",
         {110, {{0, 16, 'A'}, {16, 16, 'A'}, {32, 48, 'A'}, {80, 6, 'N'}, {86, 6, 'N'}, {92, 6, 'N'}, {98, 8, 'S'}}, 0,
          {}}},
        {"1059", {14, {{0, 2, 'N'}, {2, 8, 'S'}}, 0, {}}},
        {"1056", {30, {{0, 2, 'A'}, {2, 24, 'S'}}, 0, {}}},
        {"1072", {0, {{0, 2, 'A'}}, 0, {}}},
        {"1074", {30, {{0, 2, 'A'}, {2, 6, 'N'}, {8, 6, 'N'}, {14, 12, 'S'}}, 0, {}}},
        {"0020", {0, {{0, 2, 'A'}, {2, 2, 'A'}}, 0, {}}},
        {"1031",
         {178, {{0, 16, 'A'}, {16, 32, 'A'}, {48, 50, 'A'}, {98, 4, 'A'}, {102, 40, 'A'}, {142, 32, 'A'}}, 0, {}}},
    };
    return table;
}

bool digits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // An empty text is no number, so std::stoi can rely on at least one digit after a true answer.
    return !s.empty();
}

}  // namespace

// L counts the code and the fields, not the head or the ETX. Twenty-one bytes of fields give L
// 0025 and a frame of 8 + 25 + 1 = 34 bytes. The terminal number must fit two digits and L four,
// or all later bytes shift.
std::string request(int terminal, std::string_view code, std::string_view fields, char own)
{
    char head[16];
    std::snprintf(head, sizeof head, "%c%02d%c%04zu", STX, terminal, own, fields.size() + 4);
    return std::string(head) + std::string(code) + std::string(fields) + ETX;
}

// Returns the first rule broken, going from the frame to the fixed fields to the list entries.
// Texts met before a broken rule have already been added to the caller's vector.
std::string check(const Reply& reply, std::vector<std::string>* text)
{
    const std::string& b = reply.bytes;
    // Thirteen bytes are the head, the code and the ETX with no data. data() subtracts 13 from the
    // size, so shorter input must be turned away before it is called.
    if (b.size() < 13 || b[0] != STX || b.back() != ETX) return "not a frame";
    // The frame is nine bytes longer than L: eight of head and the ETX. A reply with L 0030 has 39
    // bytes.
    if (!digits(b.substr(4, 4)) || std::stoi(b.substr(4, 4)) + 9 != int(b.size())) return "L does not fit";
    auto it = replies().find(reply.code());
    if (it == replies().end()) return "unknown reply " + reply.code();
    const ReplyTable& t = it->second;
    std::string d = reply.data();
    if (t.length && int(d.size()) != t.length - 4) return "wrong length";
    auto fieldOk = [&](const Field& f, int base) -> std::string {
        // Tested before the value is cut out, as substr would shorten it or throw past the end.
        if (base + f.offset + f.width > int(d.size())) return "field past the end";
        std::string v = d.substr(std::size_t(base + f.offset), std::size_t(f.width));
        if (f.enc == 'N' && !digits(v)) return "N field not digits: " + v;
        // Either the whole width is digits or the whole width is blank; digits padded with blanks
        // are refused.
        if (f.enc == 'n' && !digits(v) && v != std::string(std::size_t(f.width), ' '))
            return "n field neither digits nor blank: " + v;
        if (f.enc == 'S' && v != std::string(std::size_t(f.width), ' ')) return "S field not blank";
        if (f.enc == 'L' && v != "\n") return "entry not ended by LF";
        // A text the terminal shows is padded with blanks: a zero byte is
        // a field nobody wrote.
        if (f.enc == 'A' && v.find('\0') != std::string::npos)
            return "A field holds a zero byte at " + std::to_string(base + f.offset);
        if (f.enc == 'A' && text) text->push_back(v);
        return "";
    };
    for (const Field& f : t.fields)
        if (std::string e = fieldOk(f, 0); !e.empty()) return e;
    if (t.entryBytes) {
        const int first = t.countAt + 2;
        if (int(d.size()) < first || !digits(d.substr(std::size_t(t.countAt), 2))) return "no count";
        int count = std::stoi(d.substr(std::size_t(t.countAt), 2));
        // The entries must fill the data exactly: three entries of 1062 need 2 + 3 * 25 = 77
        // bytes. A count of zero allows nothing after the count.
        if (first + count * t.entryBytes != int(d.size())) return "count does not fit the entries";
        for (int i = 0; i < count; ++i)
            for (const Field& f : t.entry)
                if (std::string e = fieldOk(f, first + i * t.entryBytes); !e.empty()) return e;
    }
    return "";
}

// Binding before connecting sets the address the server sees as the terminal's. The local port
// stays 0, so the system picks a free one.
Terminal::Terminal(int port, const std::string& localAddress)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, localAddress.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd_);
        // Tells connected() of the failure and keeps the destructor from closing the descriptor a
        // second time.
        fd_ = -1;
    }
}

Terminal::~Terminal()
{
    if (fd_ >= 0) ::close(fd_);
}

bool Terminal::send(std::string_view bytes)
{
    // A send may take only a part, so the loop goes on with the rest.
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // end the test program.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// One wait and at most one read. False means a time-out or the end of the stream, and only the
// latter sets eof_.
bool Terminal::fill(int timeoutMs)
{
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[4096];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    // Zero is the server's close and a negative value an error such as a reset; both count as the
    // end.
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    buffer_.append(buf, std::size_t(n));
    return true;
}

std::optional<Reply> Terminal::reply(int timeoutMs)
{
    // One deadline for the whole frame, so a reply arriving in many pieces does not get the full
    // time for each.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // L stands in bytes 4-7, so the frame's size is unknown until eight bytes are there.
        if (buffer_.size() >= 8 && digits(buffer_.substr(4, 4))) {
            std::size_t size = std::size_t(std::stoi(buffer_.substr(4, 4))) + 9;
            if (buffer_.size() >= size) {
                Reply r{buffer_.substr(0, size)};
                // Bytes after the frame stay for the next call: two replies received together are
                // handed out one by one.
                buffer_.erase(0, size);
                return r;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The buffer was searched first, so a whole reply that came just before the close is still
        // returned. The test of the time left also keeps a negative value from poll, which would
        // wait without end.
        if (eof_ || left.count() <= 0 || !fill(int(left.count()))) return std::nullopt;
    }
}

// Replies that arrive during the wait are not lost; they stay in buffer_ for reply.
bool Terminal::closedByServer(int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!eof_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        fill(int(left.count()));
    }
    return true;
}

// Only the sending side ends, so replies can still be read.
void Terminal::shutdownWrite()
{
    ::shutdown(fd_, SHUT_WR);
}

std::string lineRequest(int terminal, std::string_view code, const LineAsk& ask, char own)
{
    // Cuts or pads with blanks to the exact width, because the fields are found by position alone.
    auto field = [](std::string_view text, std::size_t width) {
        std::string f(text.substr(0, width));
        f.resize(width, ' ');
        return f;
    };
    const std::string flag = ask.inspection ? "1" : "0";
    const std::string slip = field(ask.order, 16), warehouse = field(ask.warehouse, 2);
    // Bytes 12-13 are not read; the slip starts at 14.
    if (code == "0001" || code == "0002") return request(terminal, code, std::string(18, ' ') + warehouse + flag, own);
    if (code == "0031" || code == "0032") return request(terminal, code, "  " + slip + warehouse + flag, own);
    // Any other code gets the item form: 37 bytes of fields, which puts the flag at frame byte 48.
    return request(terminal, code, "  " + slip + field(ask.item, 16) + warehouse + flag, own);
}

std::string inquiryRequest(int terminal, std::string_view code, const InquiryAsk& ask, char own)
{
    std::string slip = ask.order.substr(0, 16), warehouse = ask.warehouse.substr(0, 2);
    slip.resize(16, ' ');
    warehouse.resize(2, ' ');
    char index[16];
    // Index 12 is sent as 00000012. It must lie between 0 and 99999999, as a longer number would
    // move the direction and all after it.
    std::snprintf(index, sizeof index, "%08ld", ask.index);
    return request(terminal, code,
                   "  " + slip + std::string(16, ' ') + index + (ask.previous ? "0" : "1") + warehouse +
                       (ask.inspection ? "1" : "0"),
                   own);
}

std::string productRequest(int terminal, std::string_view productCode)
{
    std::string code(productCode.substr(0, 16));
    code.resize(16, ' ');
    return request(terminal, "0041", "  " + code);
}

namespace {

// A line reply's data with its text and number readers.
struct LineData {
    std::string d;
    std::string text(std::size_t at, std::size_t width) const
    {
        // Callers check the data's size first, since substr throws when it starts past the end.
        // For blanks alone find_last_not_of gives npos, which plus 1 is 0, so the whole text is
        // erased.
        std::string t = d.substr(at, width);
        return t.erase(t.find_last_not_of(' ') + 1);
    }
    long number(std::size_t at, std::size_t width) const
    {
        const std::string t = d.substr(at, width);
        // Blanks give -1, as in the line index of an answer that names no line.
        return digits(t) ? std::stol(t) : -1L;
    }
};

}  // namespace

std::optional<CheckLineShown> readCheckLine(const Reply& reply)
{
    const LineData l{reply.data()};
    // Byte 277 is the last of the fixed part, so 278 bytes make sure that each position read below
    // exists.
    if (reply.code() != "1045" || l.d.size() < 278) return std::nullopt;
    // The members are filled by place, so this order must stay that of CheckLineShown.
    return CheckLineShown{l.text(0, 2),    l.text(2, 10),  l.text(12, 16),   l.number(183, 8),
                          l.text(191, 16), l.text(165, 8), l.number(239, 6), l.number(245, 6),
                          l.text(252, 16), l.text(268, 8), l.text(223, 16)};
}

std::optional<LineShown> readLine(const Reply& reply)
{
    const LineData l{reply.data()};
    const std::string& d = l.d;
    if ((reply.code() != "1041" && reply.code() != "1042") || d.size() < 278) return std::nullopt;
    auto text = [&](std::size_t at, std::size_t width) { return l.text(at, width); };
    auto number = [&](std::size_t at, std::size_t width) { return l.number(at, width); };
    // Filled by place as well; unlike a stocktaking line, this one ends with the two units at 141
    // and 145.
    return LineShown{text(0, 2),     text(2, 10),    text(12, 16),  number(183, 8), text(191, 16), text(165, 8),
                     number(239, 6), number(245, 6), text(252, 16), text(268, 8),   text(141, 4),  text(145, 4)};
}

}  // namespace sim
