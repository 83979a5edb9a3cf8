// SCSI commands through Linux SG_IO: the relay to printers that hang on a
// SCSI bus. A target runs one command block at a time, moving data one way,
// and answers with a status byte and, on a check condition, sense data. The
// simulated target stands in for the printer in tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace platform::scsi {

enum class Direction { None, ToDevice, FromDevice };

struct Command {
    std::vector<std::uint8_t> cdb;
    Direction direction = Direction::None;
    std::span<std::uint8_t> data;  // what goes out, or room for what comes in
    std::chrono::milliseconds timeout{5000};
};

inline constexpr std::uint8_t kStatusGood = 0x00;
inline constexpr std::uint8_t kStatusCheckCondition = 0x02;
inline constexpr std::uint8_t kStatusBusy = 0x08;

struct Result {
    bool delivered = false;  // false: the command never reached the target (why says so)
    std::uint8_t status = 0;
    std::vector<std::uint8_t> sense;
    std::size_t transferred = 0;
    std::string why;

    bool good() const { return delivered && status == kStatusGood; }
    // Sense key, additional sense code and qualifier of fixed-format sense.
    std::uint8_t senseKey() const { return sense.size() > 2 ? sense[2] & 0x0F : 0; }
    std::uint8_t asc() const { return sense.size() > 12 ? sense[12] : 0; }
};

// Command blocks of the six-byte group the printers take.
std::vector<std::uint8_t> testUnitReady();
std::vector<std::uint8_t> inquiry(std::uint8_t allocation);
std::vector<std::uint8_t> requestSense(std::uint8_t allocation);
// PRINT (0x0A) of count bytes, count below 2^24.
std::vector<std::uint8_t> print(std::uint32_t count);

class Target {
public:
    virtual ~Target() = default;
    virtual Result execute(const Command& command) = 0;
};

// A generic SCSI device node (/dev/sg*).
class SgTarget final : public Target {
public:
    SgTarget() = default;
    ~SgTarget() override { close(); }
    SgTarget(const SgTarget&) = delete;
    SgTarget& operator=(const SgTarget&) = delete;
    bool open(const std::string& device, std::string& why);
    Result execute(const Command& command) override;
    void close();

private:
    int fd_ = -1;
};

// A printer on the bus: answers TEST UNIT READY, INQUIRY and REQUEST SENSE,
// keeps what PRINT sends, and can be made not ready (sense key 2, e.g. out
// of paper) or busy.
class SimulatedTarget final : public Target {
public:
    SimulatedTarget(std::string vendor, std::string product);
    Result execute(const Command& command) override;

    void setNotReady(std::uint8_t asc) { notReadyAsc_ = asc; }
    void setReady() { notReadyAsc_ = 0; }
    void setBusy(bool busy) { busy_ = busy; }
    const std::vector<std::uint8_t>& printed() const { return printed_; }

private:
    std::vector<std::uint8_t> inquiryData() const;
    Result checkCondition(std::uint8_t key, std::uint8_t asc);

    std::string vendor_, product_;
    std::uint8_t notReadyAsc_ = 0;
    bool busy_ = false;
    std::vector<std::uint8_t> lastSense_;
    std::vector<std::uint8_t> printed_;
};

}  // namespace platform::scsi
