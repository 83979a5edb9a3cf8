// The interfaces of the steps a stage offers the stages above it: device
// preparation, the model's contrast limit, the QKD dialog items, the
// job-record file and the SCSI relay. Each stage makes its own and the
// stages above call it directly; a part not built yet answers "not
// available" (message 40990 naming the step), never a success.
#pragma once

#include "printengine/records.h"

#include <cstdint>
#include <optional>

struct ScsiCommandBlock;

namespace printengine {

inline constexpr std::uint16_t kMsgNotAvailable = 40990;
// A print or render asked before any format was selected.
inline constexpr std::uint16_t kMsgNoFormat = 40431;

// Shows message 40990 with the step's name at the owner window; -1.
int notAvailable(const char* step);

// A step a stage answers with its own, for which a test may put one of
// its own in; null puts the stage's own back.
template <class Step>
class ReplaceableStep {
public:
    explicit ReplaceableStep(Step& own) : own_(own) {}
    Step& get() const { return put_ ? *put_ : own_; }
    void put(Step* step) { put_ = step; }

private:
    Step& own_;
    Step* put_ = nullptr;
};

class DevicePreparation {
public:
    virtual ~DevicePreparation() = default;
    virtual int InitPrintDeviceFnSW(YvPrPrintData& data) = 0;
};

class ContrastLimit {
public:
    virtual ~ContrastLimit() = default;
    // The highest contrast the current model allows at the speed; nothing
    // when it cannot be told.
    virtual std::optional<std::uint16_t> highest(std::uint16_t type, std::uint16_t speed, std::uint16_t option) = 0;
};

class QkdSteps {
public:
    virtual ~QkdSteps() = default;
    virtual void showItems(void* dialog, bool show) = 0;
    // Reads the QKD controls into the condition: false refuses the dialog.
    virtual bool readControls(void* dialog, PrintCondition& condition) = 0;
};

class JobRecordFile {
public:
    virtual ~JobRecordFile() = default;
    virtual bool create() = 0;
    virtual void remove() = 0;
};

class ScsiRelay {
public:
    virtual ~ScsiRelay() = default;
    virtual bool InitScsiDllFnB() = 0;
    virtual void UnInitScsiDllFnB() = 0;
    // The printer's set-up (its print data is the configuration block)
    // and one command: the relay's status.
    virtual std::uint8_t W95InitScsiFnUB(YvPrPrintData& config) = 0;
    virtual std::uint8_t W95ExecScsiCmdFnUB(ScsiCommandBlock& command) = 0;
};

}  // namespace printengine
