// Cubemark: two-dimensional symbols (QR Code, PDF417, DataMatrix, MaxiCode,
// Code 93) from a symbol request block (cubemark/symbol_request.h).
//
// The drawing library loads the library by name and binds these entry
// points by name. A symbol call encodes the request's data and keeps the
// finished symbol as a one-bit packed DIB, already turned as the request
// asks; TakeSymbolDibFnH hands it over. When the request's path area holds
// a path, the symbol is also written there as a BMP file.
#pragma once

#include "platform/export.h"
#include "platform/memory.h"

#include <cstdint>

extern "C" {

// The symbol maker's life: symbol calls fail before CreateObjectOCX and
// after DeleteObjectOCX. Both return 0.
WMS_EXPORT std::int32_t CreateObjectOCX(void);
WMS_EXPORT std::int32_t DeleteObjectOCX(std::int32_t unused);

// 0 when the symbol was made, -1 when the data or the options cannot make
// one (nothing is kept or written then).
WMS_EXPORT std::int32_t denso_DrawQR(const void* request);
WMS_EXPORT std::int32_t denso_DrawPDF(const void* request);
WMS_EXPORT std::int32_t denso_DrawDataMatrix(const void* request);
WMS_EXPORT std::int32_t denso_DrawMaxiCode(const void* request);
WMS_EXPORT std::int32_t denso_DrawCode93(const void* request);

// The version of the last QR Code symbol made: (modules - 17) / 4; 0
// before the first.
WMS_EXPORT std::int32_t GetQRversionEx(void);

// The last symbol made, as a moveable block holding a packed DIB; the
// caller frees it (globalFree). Null when no symbol is waiting.
WMS_EXPORT platform::HGLOBAL TakeSymbolDibFnH(void);
}
