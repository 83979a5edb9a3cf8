// libFuzzer target: any bytes as a BMP file go through the drawing
// library's image loaders (colour and monochrome, each turn and flag) and
// come back as a bitmap or a refusal with an error code, never read out of
// bounds. The first byte chooses the turn, flags and halftone; the rest is
// the file.
#include "draw/bitmap.h"
#include "draw/yvdrw.h"
#include "platform/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const platform::fuzzing::DefaultAnswers quiet;
    static const platform::fuzzing::ScratchFile file(".bmp");
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    const std::string& path = file.write(data + 1, size - 1);

    if (platform::gdi::HBITMAP colour = LoadImageFileFnHB(path.c_str(), choice & 3))
        platform::gdi::deleteObject(colour);
    else if (GetErrorCodeFnUW() == 0)
        platform::fuzzing::fail("a refused colour image gave no error code");
    const std::uint32_t flags = (choice >> 2) & 7;
    if (platform::gdi::HBITMAP mono = LoadImageFnHB(path.c_str(), choice & 3, flags, choice >> 5))
        platform::gdi::deleteObject(mono);
    return 0;
}
