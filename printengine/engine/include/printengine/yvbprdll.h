// libYvBprdll.so, the print engine: every program's one road to every
// printer. A caller selects a label format (.fmt) or a DBS table file
// (.dbs), hands over one text record per label and prints; the engine
// keeps one format, one print condition, one printer and one job at a time.
//
// This header is the engine's whole interface: the engine includes it, and
// so do its callers (the warehouse frame resolves its typed entries against
// it with decltype). Plain C, so that any program can bind the engine.
// Texts are zero-terminated texts of the system code page (CP932); windows
// are QWidget* of the caller, bitmaps and device contexts those of
// platform/gdi, all passed as opaque pointers. Results are 0 (or a count)
// for success and -1 for failure unless an entry says otherwise.
//
// Three entries that other systems know by decorated names are exported
// plain here, since the GNU tools read '@' as a symbol version:
// YvGetFormatSize, YvGetInsertLabelStruct and YvGetDrawDC.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define YVBPR_EXPORT __attribute__((visibility("default")))

typedef void* YvBprWindow;
typedef void* YvBprBitmap;
typedef void* YvBprDC;

// ---- lifetime ----
// Binds the 2-D symbol library: 1 when bound, 0 when not (printing works on
// without 2-D symbols). The two texts are reserved.
YVBPR_EXPORT int32_t YvOpenDezDll(const char* reserved1, const char* reserved2);
YVBPR_EXPORT int32_t YvCloseDezDll(void);

// ---- format and data ----
YVBPR_EXPORT int32_t YvSetFmtDbs(const char* path, int32_t printerNo);
YVBPR_EXPORT void YvSetPrintMode(int32_t mode);
YVBPR_EXPORT int32_t YvGetPrintMode(void);
YVBPR_EXPORT int32_t YvSetPrintHeadData(const char* record);
YVBPR_EXPORT int32_t YvSetPrintData(const char* record, int32_t method);
YVBPR_EXPORT int32_t YvSetPrintFootData(const char* record);
YVBPR_EXPORT int32_t YvSetPrintHstRepData(const char* record, int32_t unused);
YVBPR_EXPORT void YvSetItemCounter(int32_t value);
YVBPR_EXPORT int32_t YvGetReturnData(const char* name, char* buffer);
// buffer: 32 bytes.
YVBPR_EXPORT int32_t YvGetReferredName(int32_t index, char* buffer, uint16_t* count);
YVBPR_EXPORT void YvGetFormatSize(int16_t* width, int16_t* height);
// header: 1024 bytes holding the capacities of the other two buffers.
YVBPR_EXPORT void YvGetInsertLabelStruct(void* header, void* data, void* table);
YVBPR_EXPORT void* YvForceDisp(void* pointer);

// ---- printing ----
YVBPR_EXPORT int32_t YvPrintLabel(void);
YVBPR_EXPORT void YvFeedLabel(void);
YVBPR_EXPORT void YvCutLabel(void);
YVBPR_EXPORT int32_t YvPreviewLabel(int32_t width, int32_t height, const char* bmpPath);
YVBPR_EXPORT int32_t YvGetDELImage(int32_t mode, void* buffer, int32_t* size);
YVBPR_EXPORT int32_t YvGetDELImageWithData(const char* path, const char* record, int32_t mode, void* buffer,
                                           int32_t* size);
YVBPR_EXPORT int32_t YvPrintLabelByBmp(uint32_t type, uint32_t printerNo, uint32_t speed, uint32_t contrast,
                                       YvBprBitmap bitmap, int32_t count);
YVBPR_EXPORT YvBprDC YvGetDrawDC(void);

// ---- status, windows and errors ----
// 1 printing (remaining labels stored), 2 stopped by an error, 0 idle.
YVBPR_EXPORT int32_t YvGetPrintStatus(int32_t unused, uint32_t* remaining);
YVBPR_EXPORT int32_t YvIsPrinting(void);
YVBPR_EXPORT int32_t YvShowDialog(uint32_t mode, YvBprWindow window);
YVBPR_EXPORT YvBprWindow YvSetParent(YvBprWindow window);
// The previous error mode; 0 suppresses the engine's message boxes.
YVBPR_EXPORT int32_t YvSetErrorMode(int32_t mode);
YVBPR_EXPORT int32_t YvGetErrorMessage(char* buffer, int32_t size);
// code: one byte; version and build: texts ("1.1", "-1"); each may be null.
YVBPR_EXPORT void YvGetVersion(uint8_t* code, char* version, char* build);

#ifdef __cplusplus
}  // extern "C"
#endif
