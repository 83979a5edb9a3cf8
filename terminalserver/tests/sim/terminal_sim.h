// A handheld terminal as the protocol tables describe it, written from
// those tables alone (no server header), so that it checks the server
// rather than agreeing with it. Blocking POSIX sockets: the server under
// test runs its own event loop on another thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A request frame: STX, terminal number, own byte, L, code, fields, ETX.
std::string request(int terminal, std::string_view code, std::string_view fields = "", char own = 'h');

struct Reply {
    std::string bytes;
    std::string terminal() const { return bytes.substr(1, 2); }
    std::string code() const { return bytes.substr(8, 4); }
    std::string data() const { return bytes.substr(12, bytes.size() - 13); }
};

// What the terminal's reply table says of a reply: "" when it conforms,
// else what is wrong. Text fields are collected for an iconv check.
std::string check(const Reply& reply, std::vector<std::string>* textFields = nullptr);

class Terminal {
public:
    // Connects from localAddress (any 127.0.0.x) to the server's port.
    Terminal(int port, const std::string& localAddress = "127.0.0.1");
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(std::string_view bytes);
    // One whole reply frame, cut from the stream by its own L; nothing on a
    // time-out or when the server closed.
    std::optional<Reply> reply(int timeoutMs = 3000);
    // True when the server closed the connection within the time.
    bool closedByServer(int timeoutMs = 3000);
    // Half-closes: the server reads 0 bytes.
    void shutdownWrite();

private:
    bool fill(int timeoutMs);
    int fd_ = -1;
    std::string buffer_;
    bool eof_ = false;
};

// The line requests. 0001/0002 carry the warehouse at 30-31 and the
// inspection flag at 32; 0031/0032 the slip at 14-29 before them; the item
// forms 0003/0004 the slip, the item at 30-45, the warehouse at 46-47 and
// the flag at 48. Warehouse "00" lets the server choose.
struct LineAsk {
    std::string order, item, warehouse = "00";
    bool inspection = false;
};
// own: the byte the reply copies; a terminal changes it between requests
// so that a new request is not taken for a repeat.
std::string lineRequest(int terminal, std::string_view code, const LineAsk& ask, char own = 'h');
// The inquiries 0033/0034: the slip at 14-29, the item at 30-45 (not
// read), the line on screen at 46-53, the direction at 54 ('0' back), the
// warehouse at 55-56 and the inspection flag at 57.
struct InquiryAsk {
    std::string order;
    long index = 0;
    bool previous = false;
    std::string warehouse = "00";
    bool inspection = false;
};
std::string inquiryRequest(int terminal, std::string_view code, const InquiryAsk& ask, char own = 'h');
// 0041: the product code at 14-29.
std::string productRequest(int terminal, std::string_view productCode);

// What the terminal shows of a line reply 1041/1042 (texts without their
// trailing blanks; numbers -1 when they are no digits).
struct LineShown {
    std::string warehouse, cell, itemCode;
    long index;
    std::string orderNo, totalStock;
    long total, finished;
    std::string lotNo, lotQuantity;
    std::string caseUnit, unit;
};
std::optional<LineShown> readLine(const Reply& reply);

// What the terminal shows of a stocktaking line 1045.
struct CheckLineShown {
    std::string warehouse, cell, itemCode;
    long index;
    std::string orderNo, totalStock;
    long total, finished;
    std::string lotNo, rowQuantity, rowExpiry;
};
std::optional<CheckLineShown> readCheckLine(const Reply& reply);

}  // namespace sim
