#include "warehouse/kit/pictures.h"

#include "platform/ui/units.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <array>
#include <filesystem>

namespace kit {
namespace {

constexpr std::array<const char*, 21> kStatusNames = {"Ok",
                                                      "Generic Error",
                                                      "Invalid Parameter",
                                                      "Out Of Memory",
                                                      "Object Busy",
                                                      "Insufficient Buffer",
                                                      "Not Implemented",
                                                      "Win32 Error",
                                                      "Wrong State",
                                                      "Aborted",
                                                      "File Not Found",
                                                      "Value Overflow",
                                                      "Access Denied",
                                                      "Unknown Image Format",
                                                      "Font Family Not Found",
                                                      "Font Style Not Found",
                                                      "Not TrueType Font",
                                                      "Unsupported GDI+ Version",
                                                      "GDI+ Not Initialized",
                                                      "Property Not Found",
                                                      "Property Not Supported"};

// Passes an error on with the routine's name in front of its source.
[[noreturn]] void reraise(const PictureError& e, const char* procedure)
{
    throw PictureError(e.number(), std::string("mdHelpers.") + procedure + "\r\n" + e.source(), e.what());
}

int readerStatus(const QImageReader& reader, const std::string& path)
{
    if (!std::filesystem::exists(path)) return kFileNotFound;
    switch (reader.error()) {
        case QImageReader::FileNotFoundError:
            return kFileNotFound;
        case QImageReader::UnsupportedFormatError:
            return kUnknownImageFormat;
        case QImageReader::InvalidDataError:
            return kUnknownImageFormat;
        default:
            return kGenericError;
    }
}

}  // namespace

std::string StatusName(int status)
{
    return status >= 0 && status < static_cast<int>(kStatusNames.size())
               ? kStatusNames[static_cast<std::size_t>(status)]
               : "Unknown";
}

void CheckGdipStatus(int status)
{
    if (status == kStatusOk) return;
    throw PictureError(kPictureErrorNumber, "GDI+", std::to_string(status) + ": Status = " + StatusName(status));
}

bool StartGdiPlus()
{
    static bool started = false;
    if (started) return false;
    started = true;
    return true;
}

QImage LoadPictureEx(const std::string& path, std::uint32_t background)
{
    try {
        StartGdiPlus();
        QImageReader reader(QString::fromStdString(path));
        QImage image = reader.read();
        if (image.isNull()) CheckGdipStatus(readerStatus(reader, path));
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(platform::ui::toQColor(background));
        QPainter p(&out);
        p.drawImage(0, 0, image);
        return out;
    } catch (const PictureError& e) {
        reraise(e, "LoadPictureEx");
    }
}

ImageEncoder GetEncoderClsid(const std::string& mimeType)
{
    const QByteArray wanted = QByteArray::fromStdString(mimeType).toLower();
    for (const QByteArray& mime : QImageWriter::supportedMimeTypes()) {
        if (mime.toLower() != wanted) continue;
        const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(mime);
        if (!formats.isEmpty()) return {formats.front(), mime};
    }
    return {};
}

}  // namespace kit
