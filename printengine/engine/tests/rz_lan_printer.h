// A network label printer of the tests' own, on TCP or UDP at a loopback
// port: it reads every packet whole (start byte, command, id, length, data,
// end byte, check byte; on UDP the zero byte and the even length), keeps the
// print condition, rebuilds the image from image frames and lays changed
// bands on the image it holds, answers status, prints what it holds, and
// follows a fault script keyed by the number of the packet it receives.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace printengine::testing {

enum class Fault {
    Drop,      // the packet is lost: not read, not answered
    Pause,     // answered 118, then 119 naming the frame's own row and block
    Resend,    // answered 119 with the script's row and block
    Corrupt,   // a copy with a wrong check byte goes first, then the answer
    Short,     // the answer cut short goes first, then the answer
    Silence,   // read but never answered
    Reset,     // the connection is reset (TCP)
    ReplyCode  // answered with the script's reply code in the command byte
};

// What the printer sends behind a reply's data: the end byte and the XOR
// check byte, or another printer's forms of them.
enum class TrailerForm {
    Right,
    OtherEnd,   // 0x04 for the end byte
    SumCheck,   // the sum of the bytes for the check byte, not their XOR
    NoCheck,    // the end byte alone
    NoTrailer,  // neither
};

struct FaultStep {
    Fault fault;
    std::uint16_t row = 0, block = 0;  // Resend: row counted from the last, block to go on with
    std::uint8_t code = 0;             // ReplyCode
};

struct PrintedLabel {
    std::size_t bytesPerRow = 0, rows = 0;
    std::vector<std::uint8_t> bits;  // as the bitmap held them: a set bit white
    std::uint16_t copies = 0;
    bool asBands = false;  // the last image change came as bands
};

class RzLanPrinter {
public:
    explicit RzLanPrinter(bool udp);
    ~RzLanPrinter();
    RzLanPrinter(const RzLanPrinter&) = delete;
    RzLanPrinter& operator=(const RzLanPrinter&) = delete;

    std::uint16_t port() const { return port_; }
    void script(std::uint32_t packet, FaultStep step);
    void setStatusError(std::uint8_t code);
    void setConditionAnswer(std::uint8_t code);
    // No status is pushed after a print: the finish test hears nothing.
    void setQuietAfterPrint(bool quiet);
    // Every reply from now on with this trailer.
    void setTrailer(TrailerForm form);

    std::vector<std::uint8_t> commands() const;
    std::vector<PrintedLabel> labels() const;
    std::vector<std::uint8_t> lastCondition() const;
    std::vector<std::uint8_t> printBytes() const;  // data bytes of the print commands
    std::vector<std::string> malformed() const;
    int bandFrames() const;
    int resendRequests() const;
    std::uint32_t packets() const;
    // Whether a packet of the command has come (within a second, for packets
    // sent without waiting for an answer).
    bool heard(std::uint8_t command) const;

private:
    void loop();
    void handle(const std::vector<std::uint8_t>& packet);
    void answer(std::uint8_t command, const std::vector<std::uint8_t>& data);
    std::vector<std::uint8_t> replyPacket(std::uint8_t command, const std::vector<std::uint8_t>& data) const;
    void sendRaw(std::vector<std::uint8_t> bytes);
    void imageFrame(const std::uint8_t* data, std::size_t n);
    void bandFrame(const std::uint8_t* data, std::size_t n);
    void requestResend(std::uint16_t fromLast, std::uint16_t block);

    bool udp_;
    int fd_ = -1, conn_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex m_;
    mutable std::condition_variable heard_;
    // The UDP peer, once it has spoken.
    std::vector<std::uint8_t> peer_;
    std::vector<std::uint8_t> stream_;  // TCP bytes not yet a whole packet

    std::map<std::uint32_t, FaultStep> script_;
    std::uint32_t packets_ = 0;
    std::uint8_t statusError_ = 0, conditionAnswer_ = 0;
    bool quietAfterPrint_ = false, printing_ = false;
    TrailerForm trailer_ = TrailerForm::Right;
    std::vector<std::uint8_t> commands_, condition_, printBytes_;
    std::vector<std::string> malformed_;
    // The image held: rows, bytes per row, the row the next frame fills and
    // the block expected next (UDP).
    PrintedLabel held_;
    std::size_t nextRow_ = 0;
    std::uint16_t expectedBlock_ = 0;
    bool waitingResend_ = false;
    bool bandsSinceImage_ = false;
    int bandFrames_ = 0, resends_ = 0;
    std::vector<PrintedLabel> labels_;
    std::uint8_t lastId_ = 0;
};

}  // namespace printengine::testing
