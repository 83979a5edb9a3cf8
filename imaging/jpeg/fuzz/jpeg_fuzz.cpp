// libFuzzer target: any bytes are decoded or refused, never read out of
// bounds. Seeds: corpus/.
#include "../jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    imaging::jpeg::Decoded decoded = imaging::jpeg::DecodeJpeg({data, size});
    if (decoded.error == imaging::jpeg::JpegError::None)
        platform::globalFree(imaging::makePackedDib24(decoded.picture));
    return 0;
}
