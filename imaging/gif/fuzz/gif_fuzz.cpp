// libFuzzer target: any bytes are decoded or refused, never read out of
// bounds. Seeds: corpus/.
#include "../gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    imaging::gif::Decoded decoded = imaging::gif::DecodeGif({data, size});
    if (decoded.error == imaging::gif::GifError::None) platform::globalFree(imaging::makePackedDib24(decoded.picture));
    return 0;
}
