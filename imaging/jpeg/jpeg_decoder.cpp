#include "jpeg_decoder.h"

#include <turbojpeg.h>

#include <memory>
#include <new>

namespace imaging::jpeg {

namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct Header {
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
};

std::optional<Header> readHeader(tjhandle handle, std::span<const std::uint8_t> file)
{
    Header h;
    if (file.empty() ||
        tjDecompressHeader3(handle, file.data(), file.size(), &h.width, &h.height, &h.subsampling, &h.colourspace) != 0)
        return std::nullopt;
    return h;
}

// A warning (data cut short, a damaged segment) stops the decoding: a label
// printed with half a picture is worse than one that says it has none. Scans
// are limited so that a progressive file cannot keep the decoder busy forever.
constexpr int kFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

// CMYK and YCCK files, as written by Adobe applications and ImageMagick,
// hold inverted inks: the stored values are the amounts of white, so red is
// c x k / 255 of the stored bytes.
bool decodeCmyk(tjhandle handle, std::span<const std::uint8_t> file, Picture& picture)
{
    std::vector<std::uint8_t> cmyk(std::size_t{picture.width} * picture.height * 4);
    if (tjDecompress2(handle, file.data(), file.size(), cmyk.data(), static_cast<int>(picture.width), 0,
                      static_cast<int>(picture.height), TJPF_CMYK, kFlags) != 0)
        return false;
    for (std::size_t i = 0, o = 0; i < cmyk.size(); i += 4, o += 3) {
        const unsigned k = cmyk[i + 3];
        picture.bgr[o] = static_cast<std::uint8_t>((cmyk[i + 2] * k + 127) / 255);
        picture.bgr[o + 1] = static_cast<std::uint8_t>((cmyk[i + 1] * k + 127) / 255);
        picture.bgr[o + 2] = static_cast<std::uint8_t>((cmyk[i] * k + 127) / 255);
    }
    return true;
}

}  // namespace

std::string_view describe(JpegError error)
{
    switch (error) {
        case JpegError::None:
            return "decoded";
        case JpegError::NoHeader:
            return "Cannot read JPEG file header";
        case JpegError::TooLarge:
            return "the image is too large";
        case JpegError::Damaged:
            return "Cannot read image data from file";
        case JpegError::NoMemory:
            return "Cannot allocate memory for image";
    }
    return "unknown";
}

std::optional<ImageSize> ReadJpegHeader(std::span<const std::uint8_t> file)
{
    Handle handle(tjInitDecompress());
    if (!handle) return std::nullopt;
    std::optional<Header> h = readHeader(handle.get(), file);
    if (!h) return std::nullopt;
    return ImageSize{static_cast<std::uint32_t>(h->width), static_cast<std::uint32_t>(h->height)};
}

Decoded DecodeJpeg(std::span<const std::uint8_t> file)
{
    Handle handle(tjInitDecompress());
    if (!handle) return {JpegError::NoMemory, {}};
    std::optional<Header> h = readHeader(handle.get(), file);
    if (!h) return {JpegError::NoHeader, {}};
    if (!acceptableSize(static_cast<std::uint32_t>(h->width), static_cast<std::uint32_t>(h->height)))
        return {JpegError::TooLarge, {}};

    Decoded decoded;
    Picture& picture = decoded.picture;
    picture.width = static_cast<std::uint32_t>(h->width);
    picture.height = static_cast<std::uint32_t>(h->height);
    try {
        picture.bgr.resize(std::size_t{picture.width} * picture.height * 3);
    } catch (const std::bad_alloc&) {
        return {JpegError::NoMemory, {}};
    }
    const bool ok = h->colourspace == TJCS_CMYK || h->colourspace == TJCS_YCCK
                        ? decodeCmyk(handle.get(), file, picture)
                        : tjDecompress2(handle.get(), file.data(), file.size(), picture.bgr.data(), h->width, 0,
                                        h->height, TJPF_BGR, kFlags) == 0;
    if (!ok) return {JpegError::Damaged, {}};
    return decoded;
}

}  // namespace imaging::jpeg
