// Previews of the label as BMP files: the label, or the waiting labels of
// the current multi-up sheet, drawn into the engine's surface and stretched
// into a picture of the size the caller asks for.
#pragma once

#include <cstdint>

namespace printengine {

// The size of a preview picture in pixels: both 0 the sheet in dots of
// the head (density in dots per 10 mm), one 0 the other by the sheet's
// proportions, both given the largest picture of those proportions inside
// them. 0 x 0 when the sheet has no extent or the picture would be empty.
struct PreviewSize {
    std::int32_t width = 0, height = 0;
};
PreviewSize previewSize(std::uint16_t width, std::uint16_t height, std::int32_t sheetWidth, std::int32_t sheetLength,
                        std::uint16_t density);
// Writes the drawn label (on a multi-up sheet the waiting labels) count
// times to the BMP file, stretched to the preview size. -1 in every case;
// a failed step writes nothing more.
std::int16_t SaveLabelImagesFnSW(std::uint16_t count, int firstLabel, std::uint16_t width, std::uint16_t height,
                                 const char* bmpPath);
// The same, telling whether every picture was written.
bool WriteLabelImagesFnB(std::uint16_t count, int firstLabel, std::uint16_t width, std::uint16_t height,
                         const char* bmpPath);
// The preview export: the current label composed and drawn as for its
// first label and written as a BMP file of the size asked (0 follows the
// label), with no printer involved. 0 when the file was written, else -1.
std::int32_t PreviewLabelFnSW(std::int32_t width, std::int32_t height, const char* bmpPath);

}  // namespace printengine
