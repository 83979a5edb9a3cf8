// The entries of a printer plug-in, as host and plug-ins both declare them:
// one signature per entry, so that the host's bound pointers and the
// plug-ins' definitions cannot drift apart.
#pragma once

#include "printengine/records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The host's drawing callback (printer device context, label position,
// null when printing or a pointer when reprinting): 0, or -1 to cancel.
typedef int16_t (*YvPrDrawCallback)(void* dc, uint16_t position, void* reprint);
typedef int32_t (*YvPrAbortProc)(void* dc, int32_t code);

typedef uint32_t YvPrGetDriverSpecFn(YvPrDriverSpec* spec);
typedef uint32_t YvPrGetPrinterSpecFn(YvPrPrinterSpec* spec, uint32_t modelIndex);
typedef int32_t YvPrInitPrinterFn(uint32_t printerNo, YvPrJobInfo* job);
typedef int32_t YvPrClosePrinterFn(uint32_t portIndex);
typedef int32_t YvPrIsPrintReadyFn(uint32_t portIndex, uint32_t kind);
typedef int32_t YvPrIsPrintFinishedFn(uint32_t printerNo, int32_t* remaining, uint32_t wait, uint32_t stop);
typedef uint32_t YvPrGetPrintErrorFn(uint32_t printerNo, char* text, uint32_t size);
typedef int32_t YvPrPrintNotifyFn(uint32_t a, uint32_t b);
typedef int32_t YvPrGetPrintDataFn(uint32_t printerNo, YvPrPrintData* data);
typedef int32_t YvPrCondDlgCBFn(void* dialog, uint32_t message, uint32_t command, uint32_t ignored, void* record);
typedef int32_t YvPrPrinterSetupFn(void* owner, uint32_t printerNo, YvPrJobInfo* job);
typedef int32_t YvPrWaitPrintFinishedFn(uint32_t printerNo, uint32_t wait);
typedef int32_t YvPrStartPrintFn(uint32_t printerNo, uint32_t copies, void* bitmap, YvPrJobInfo* job);
typedef int32_t YvPrStopPrintFn(uint32_t printerNo);
typedef int32_t YvPrFeedLabelFn(uint32_t printerNo, YvPrJobInfo* job);
typedef uintptr_t YvPrIoControlFn(uint32_t printerNo, uint32_t code, void* buffer, uint32_t* length);
typedef int32_t YvPrPrintOneLabelFn(uint32_t printerNo, uint32_t copies, void* bitmap, YvPrJobInfo* job);
typedef int32_t YvPrRePrintOneLabelFn(uint32_t printerNo, uint32_t copies, void* bitmap, YvPrJobInfo* job);
typedef int32_t YvPrSetCallbackFunctionFn(YvPrDrawCallback draw, YvPrAbortProc abort);
typedef int32_t YvPrStartDocFn(uint32_t printerNo, const char* document, uint32_t reserved);
typedef int32_t YvPrEndDocFn(uint32_t printerNo);
typedef int32_t YvPrStartPageFn(uint32_t printerNo);
typedef int32_t YvPrEndPageFn(uint32_t printerNo);

// The bound entries, in the order the host looks them up after the two
// required ones; null where the library lacks one.
typedef struct PlugInEntries {
    YvPrGetDriverSpecFn* YvPrGetDriverSpec;
    YvPrGetPrinterSpecFn* YvPrGetPrinterSpec;
    YvPrInitPrinterFn* YvPrInitPrinter;
    YvPrClosePrinterFn* YvPrClosePrinter;
    YvPrIsPrintReadyFn* YvPrIsPrintReady;
    YvPrIsPrintFinishedFn* YvPrIsPrintFinished;
    YvPrGetPrintErrorFn* YvPrGetPrintError;
    YvPrPrintNotifyFn* YvPrPrintNotify;
    YvPrGetPrintDataFn* YvPrGetPrintData;
    YvPrCondDlgCBFn* YvPrCondDlgCB;
    YvPrPrinterSetupFn* YvPrPrinterSetup;
    YvPrWaitPrintFinishedFn* YvPrWaitPrintFinished;
    YvPrStartPrintFn* YvPrStartPrint;
    YvPrStopPrintFn* YvPrStopPrint;
    YvPrFeedLabelFn* YvPrFeedLabel;
    YvPrIoControlFn* YvPrIoControl;
    YvPrPrintOneLabelFn* YvPrPrintOneLabel;
    YvPrRePrintOneLabelFn* YvPrRePrintOneLabel;
    YvPrSetCallbackFunctionFn* YvPrSetCallbackFunction;
    YvPrStartDocFn* YvPrStartDoc;
    YvPrEndDocFn* YvPrEndDoc;
    YvPrStartPageFn* YvPrStartPage;
    YvPrEndPageFn* YvPrEndPage;
} PlugInEntries;

// YvPrIoControl request codes the engine uses.
enum {
    YVPR_IO_CONTRAST_LIMIT = 3,  // u16 speed, u16 answer, u32 option bit 0
    YVPR_IO_ITEM_GROUP = 10,     // u32 condition-dialog item group
    YVPR_IO_DEFAULT_COND = 13,   // 20-byte default PrintCondition
    YVPR_IO_USER_WINDOW = 16,    // sets the port's owner window, gives back the previous one
    YVPR_IO_OVERRIDE1 = 21,      // does condition item 20731 apply
    YVPR_IO_OVERRIDES23 = 22     // do items 20732 and 20741 apply
};

#ifdef __cplusplus
}  // extern "C"
#endif
