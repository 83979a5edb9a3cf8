// Pictures of parts and products: loading any image file Qt reads onto a
// background colour, and finding the image writer for a MIME type. Every
// failure is thrown as a PictureError whose description names the status.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kit {

// Status numbers and names as the screens' error texts give them.
enum PictureStatus : int {
    kStatusOk = 0,
    kGenericError = 1,
    kInvalidParameter = 2,
    kOutOfMemory = 3,
    kFileNotFound = 10,
    kUnknownImageFormat = 13,
};
constexpr std::int32_t kPictureErrorNumber = static_cast<std::int32_t>(0x80040000u);

class PictureError : public std::runtime_error {
public:
    PictureError(std::int32_t number, std::string source, const std::string& description)
        : std::runtime_error(description), number_(number), source_(std::move(source))
    {
    }
    std::int32_t number() const { return number_; }
    const std::string& source() const { return source_; }

private:
    std::int32_t number_;
    std::string source_;
};

// True when this call made the image plug-ins ready, false when an earlier one did.
bool StartGdiPlus();
// background is &HBBGGRR; it shows under transparent parts.
QImage LoadPictureEx(const std::string& path, std::uint32_t background);

// The writer for a MIME type (letter case not counting); an empty format
// when no installed writer has it.
struct ImageEncoder {
    QByteArray format;  // for QImageWriter / QImage::save
    QByteArray mimeType;
    bool valid() const { return !format.isEmpty(); }
};
ImageEncoder GetEncoderClsid(const std::string& mimeType);

// Nothing for status 0; throws for any other.
void CheckGdipStatus(int status);
std::string StatusName(int status);

}  // namespace kit
