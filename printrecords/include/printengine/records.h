// The records that cross between the print engine and its printer plug-ins,
// and the print condition that format files and the settings file keep.
// Host and plug-ins include this one header, so both sides agree on every
// offset; the static_asserts hold the layouts that stored formats and the
// plug-in contract fix. Plain C, so that a plug-in written in C can use it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A printer's limits and connection: 20 bytes, filled by the engine from the
// settings file or by a plug-in through YvPrGetPrintData.
typedef struct YvPrPrintData {
    uint16_t type;           // printer type id
    uint16_t port;           // I/O port of a card or parallel printer
    uint16_t density;        // head density, dots per 10 mm
    uint16_t lowestSpeed;    // lowest speed the condition dialog accepts
    uint16_t highestSpeed;   // highest speed the condition dialog accepts
    uint16_t largestWidth;   // 0.1 mm
    uint16_t largestLength;  // 0.1 mm
    uint16_t flags;          // bits 0-13 from the settings file
    uint8_t address;         // SCSI target, or the third Type%d value's low byte
    uint8_t printerNo;       // port 1-8
    uint16_t extra;          // the model's extra value
} YvPrPrintData;

// On which printer and how a label prints: 20 bytes, stored at offset 856 of
// every format header.
typedef struct PrintCondition {
    uint16_t type;
    uint16_t speed;
    uint16_t contrast;
    uint16_t cutNum;
    uint8_t printerNo;
    uint8_t headDpm;  // the QKD option bits for types 14 and 16
    uint8_t slip;     // QKD slip value
    uint8_t unused;
    uint16_t override1;  // 0 = the model's default, else value + 1
    uint16_t option;
    uint16_t override2;
    uint16_t override3;  // read only when override2 is set
} PrintCondition;

// How many printer models a plug-in serves: 16 bytes.
typedef struct YvPrDriverSpec {
    uint32_t size;  // the caller sets 16
    uint32_t reserved1;
    uint32_t reserved2;
    uint32_t modelCount;
} YvPrDriverSpec;

// One model of a plug-in: 344 bytes, kept 344 bytes apart in the host's
// model array. The host keeps the printer combo key of the model (combo item
// number + 1) at 280, inside the part the plug-in leaves alone.
typedef struct YvPrPrinterSpec {
    uint32_t size;  // the caller sets 344
    uint32_t typeId;
    uint32_t reserved;
    uint32_t value;
    char name[256];
    uint16_t dpiX;
    uint16_t dpiY;
    uint8_t reservedA[4];
    uint32_t comboKey;
    uint8_t reservedB[60];
} YvPrPrinterSpec;

// The job record handed to the plug-in entries, zeroed by the host before it
// fills it. The contract laid it out for 32-bit pointers; on this machine
// the pointers are 8 bytes wide, so host and plug-ins use this layout, in
// which every field of both sides' readings keeps its name and order and
// each pointer sits on its natural alignment.
typedef struct YvPrJobInfo {
    uint16_t version;           // 1
    uint16_t pageValue;         // handed to the page callback of driver plug-ins
    uint32_t lastSet;           // copy of the engine's last-set flag
    const uint8_t* fmtHeader;   // the loaded 1024-byte format header
    PrintCondition* condition;  // the current print condition
    YvPrPrintData* printData;   // the current printer data; a plug-in may overwrite it
    uint32_t* cutFlag;          // cut (feed) after the label in hand
    uint32_t* endOfJobFlag;     // the job ends with the label in hand (page state)
    uint32_t* lastLabelFlag;    // the label in hand is the last of its run
    uint32_t* typeFlags;        // printer-type flags word; a plug-in may change bit 0
    void* labelBitmap;          // label bitmap of the plug-ins' own test prints
    const char* documentName;   // document name of driver plug-ins
    uint32_t errorBoxFlag;      // 1: the plug-in shows its own error box before failing
    uint16_t copiesLess1;       // copy count less one, for driver plug-ins
    uint16_t reserved1;
    uint32_t reserved2[2];
} YvPrJobInfo;

#ifdef __cplusplus
}  // extern "C"
#endif

// Offsets fixed by stored formats and by the plug-in contract.
#ifdef __cplusplus
#define YVPR_STATIC_ASSERT static_assert
#else
#define YVPR_STATIC_ASSERT _Static_assert
#endif
YVPR_STATIC_ASSERT(sizeof(YvPrPrintData) == 20, "YvPrPrintData is 20 bytes");
YVPR_STATIC_ASSERT(offsetof(YvPrPrintData, flags) == 14 && offsetof(YvPrPrintData, address) == 16 &&
                       offsetof(YvPrPrintData, printerNo) == 17 && offsetof(YvPrPrintData, extra) == 18,
                   "YvPrPrintData offsets");
YVPR_STATIC_ASSERT(sizeof(PrintCondition) == 20, "PrintCondition is 20 bytes");
YVPR_STATIC_ASSERT(offsetof(PrintCondition, printerNo) == 8 && offsetof(PrintCondition, slip) == 10 &&
                       offsetof(PrintCondition, override1) == 12 && offsetof(PrintCondition, option) == 14 &&
                       offsetof(PrintCondition, override2) == 16 && offsetof(PrintCondition, override3) == 18,
                   "PrintCondition offsets");
YVPR_STATIC_ASSERT(sizeof(YvPrDriverSpec) == 16, "YvPrDriverSpec is 16 bytes");
YVPR_STATIC_ASSERT(sizeof(YvPrPrinterSpec) == 344, "YvPrPrinterSpec is 344 bytes");
YVPR_STATIC_ASSERT(offsetof(YvPrPrinterSpec, name) == 16 && offsetof(YvPrPrinterSpec, dpiX) == 272 &&
                       offsetof(YvPrPrinterSpec, dpiY) == 274 && offsetof(YvPrPrinterSpec, comboKey) == 280,
                   "YvPrPrinterSpec offsets");
YVPR_STATIC_ASSERT(offsetof(YvPrJobInfo, fmtHeader) == 8 && offsetof(YvPrJobInfo, typeFlags) == 56 &&
                       offsetof(YvPrJobInfo, errorBoxFlag) == 80 && sizeof(YvPrJobInfo) == 96,
                   "YvPrJobInfo layout of this machine");
#undef YVPR_STATIC_ASSERT
