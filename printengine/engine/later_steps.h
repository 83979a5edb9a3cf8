// The steps that the engine's later parts fill: format loading and the job
// run, device preparation, the model's contrast limit, the QKD dialog items
// and settings, the job-record file, the global
// counters and the SCSI relay. Each is one interface; until its part is
// built the stand-in answers "not available" (message 40990 naming the
// step, or a log line where no person is asking), never a success.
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

class FormatRoads {
public:
    virtual ~FormatRoads() = default;
    // Loads the current file (SelectFmtDbsFnSW): 0 or -1 after its messages.
    virtual int select(const char* path, int mode) = 0;
    virtual bool loaded() const = 0;
    // The loaded format's inserted-label object is in use (kind 31, not
    // switched off by its record).
    virtual bool insertedLabelObject() const = 0;
    // The jobs that loading and data records start (a full set of spooled
    // records, a sheet flushed before a format change) go here, so that a
    // caller can hold them back; the exports run theirs directly.
    virtual int run(const char* exportName) = 0;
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
    virtual void loadPortSettings(int printerIndex) = 0;
};

class JobRecordFile {
public:
    virtual ~JobRecordFile() = default;
    virtual bool create() = 0;
    virtual void remove() = 0;
};

class GlobalCounters {
public:
    virtual ~GlobalCounters() = default;
    virtual void read() = 0;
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

// The steps in use. Each pointer is set; a later part or a test replaces one.
// The built steps (format roads, device preparation, job-record file,
// counters) are the stages' own, which the engine installs; the others are
// stand-ins until their part is built.
struct LaterSteps {
    FormatRoads* format;
    DevicePreparation* device;
    ContrastLimit* contrast;
    QkdSteps* qkd;
    JobRecordFile* jobRecord;
    GlobalCounters* counters;
    ScsiRelay* scsi;
};

LaterSteps& laterSteps();
// Puts the installed steps back.
void resetLaterSteps();
// The steps a reset puts back: the stages' built steps over the stand-ins.
void installLaterSteps(const LaterSteps& built);
// The stand-ins of the steps still to come; the built ones are left empty.
LaterSteps standInSteps();

}  // namespace printengine
