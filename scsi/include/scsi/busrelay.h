// Busrelay: SCSI commands from the label suite to its SCSI printers, one at
// a time, with a one-byte status, the target status and the first sense
// bytes. The ASPI road is the SCSI generic transport; the ISA card road has
// no way in from a user process here and answers "no card" (130) for the
// initialisation and every command, so that nothing reports a print that
// was never sent.
#pragma once

#include "platform/export.h"
#include "printengine/records.h"

#include <cstddef>
#include <cstdint>

// The printer's 20-byte data record: type at 0, I/O port at 2, flags at 14
// (bit 0: the ASPI road), the address byte at 16 (target id in bits 0-2,
// host adapter in bits 4-7).
using ScsiConfigBlock = YvPrPrintData;
static_assert(sizeof(ScsiConfigBlock) == 20);

// One command. The fields keep their order and meaning; the two addresses
// are native pointers, so the record is laid out as the platform aligns
// it rather than packed in 17 bytes (a 64-bit pointer does not fit there).
// Both callers are ours and use this declaration.
struct ScsiCommandBlock {
    std::uint8_t target;        // SCSI target id
    std::uint8_t cdbLength;     // 6 for every command the callers send
    const std::uint8_t* cdb;    // first byte: the opcode
    std::uint16_t dataLength;   // 0 when there is no data phase
    std::uint8_t* data;         // read for data out, written for data in
    std::uint8_t targetStatus;  // out: 0 good, 2 check condition, 8 busy
    std::uint8_t sense2;        // out: sense byte 2
    std::uint8_t sense3;        // out: sense byte 3
    std::uint8_t sense01[2];    // out: sense bytes 0 and 1
};
static_assert(offsetof(ScsiCommandBlock, target) == 0 && offsetof(ScsiCommandBlock, cdbLength) == 1);
static_assert(offsetof(ScsiCommandBlock, cdb) < offsetof(ScsiCommandBlock, dataLength) &&
              offsetof(ScsiCommandBlock, dataLength) < offsetof(ScsiCommandBlock, data) &&
              offsetof(ScsiCommandBlock, data) < offsetof(ScsiCommandBlock, targetStatus) &&
              offsetof(ScsiCommandBlock, targetStatus) + 1 == offsetof(ScsiCommandBlock, sense2) &&
              offsetof(ScsiCommandBlock, sense2) + 1 == offsetof(ScsiCommandBlock, sense3) &&
              offsetof(ScsiCommandBlock, sense3) + 1 == offsetof(ScsiCommandBlock, sense01));

// The status every command export returns.
enum ScsiStatus : std::uint8_t {
    kScsiDone = 0,
    kScsiNoTarget = 1,
    kScsiBusFree = 3,
    kScsiAborted = 32,
    kScsiError = 33,
    kScsiBadAdapter = 34,
    kScsiNoDevice = 35,
    kScsiOverrun = 37,
    kScsiPhaseFailure = 38,
    kScsiNoAdapter = 128,
    kScsiLayerFailed = 129,
    kScsiNoCard = 130,
    kScsiNoPrinter = 131,
    kScsiRefused = 255,
};

extern "C" {
WMS_EXPORT std::uint8_t InitScsiDllFnB(void);
WMS_EXPORT std::uint8_t UnInitScsiDllFnB(void);
WMS_EXPORT std::uint8_t W95InitScsiFnUB(ScsiConfigBlock* config);
WMS_EXPORT std::uint8_t W95ExecScsiCmdFnUB(ScsiCommandBlock* command);
WMS_EXPORT std::int8_t TestAspiDriver95FnSB(void);
WMS_EXPORT std::uint8_t TestVelmoraBusrelayFnBL(void);
}
