// Two-dimensional symbols (QR Code, PDF417, DataMatrix) and GS1 DataBar
// symbols of the label drawing library.
//
// The 2-D symbols are made by Cubemark, loaded by name from the drawing
// library's own folder (LoadQRMakerDLL); the drawing side prepares the data,
// fills the symbol request, places the picture by the object's rotation and
// blits it onto the target. DataBar symbols are made in process.
//
// Records are the 64-byte barcode object records of the label format, in
// memory as the format stores them; the drawing calls convert positions and
// sizes in place, so callers pass a copy.
#pragma once

#include "platform/export.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <filesystem>
#include <string>

extern "C" {

// 1 when Cubemark was loaded, bound and its symbol maker created; 0 else.
WMS_EXPORT std::int32_t LoadQRMakerDLL(void);
// Releases Cubemark; the release's result, or 0 when nothing was loaded.
WMS_EXPORT std::int32_t UnLoadQRMakerDLL(void);

// 0 when drawn; -1 with the drawing library's error code 40007 when the
// symbol cannot be made or drawn.
WMS_EXPORT std::int16_t DrawQrCodeFnSW(platform::gdi::HDC target, void* record, const char* data);
WMS_EXPORT std::int16_t DrawPdfCodeFnSW(platform::gdi::HDC target, void* record, const char* data);
// flags is not read.
WMS_EXPORT std::int16_t DrawDataMatrixFnSW(platform::gdi::HDC target, void* record, const char* data,
                                           std::uint32_t flags);
}

namespace draw::symbols {

// Message numbers.
inline constexpr std::uint16_t kErrorSymbol = 40007;
inline constexpr std::uint16_t kErrorMemory = 40003;
inline constexpr std::uint16_t kErrorInsertFile = 40047;

// The data of a 2-D symbol with blanks trimmed (flag 0x08) and file-insert
// escapes replaced by the files' bytes; may shorten the record's data
// length and set its data mode. The number of bytes, 0 when there is
// nothing to encode or the text is refused.
std::uint32_t PrepareSymbolDataFnDW(std::uint8_t* record, const char* text, std::string& out);

// The resolution handed to the symbol maker for a head density in dots per
// 10 mm.
std::int16_t HeadDensityToDpiFnSW(std::uint16_t dotsPer10mm);

// The bar bitmap of a GS1 DataBar object (types 20 to 25), turned by the
// record's rotation, with the record's width and height set from it; null
// when nothing can be drawn (the user has been told, and the drawing
// library's error code is 40007).
platform::gdi::HBITMAP MakeDataBarBitmapFnHB(std::uint8_t* record, const char* data);

// Where file-insert escapes may read from: the MARQUILL.INI setting
// [System Data] SymbolFileFolder, by default the installation's Dat folder.
std::filesystem::path insertFolder();

// Tests use a folder of their own; empty returns to the setting.
void setInsertFolder(const std::filesystem::path& folder);

// Tests load Cubemark from the build tree rather than beside the library.
void setCubemarkFolder(const std::filesystem::path& folder);

}  // namespace draw::symbols
