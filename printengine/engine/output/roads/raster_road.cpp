// The raster road (type 170): the label as a 50-byte header and its rows,
// to the caller's file or memory, or to the print folder for an ordinary
// job. The whole label goes at once, so the road states only its print
// and its last error.
#include "dispatch.h"

#include "common/yvlib.h"
#include "output_state.h"
#include "raster_folder.h"
#include "surface.h"
#include "write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

constexpr std::size_t kRasterHeaderSize = 50;
constexpr std::size_t kLongestRasterPath = 259;

OutputState& s()
{
    return outputState();
}

// The picture under a temporary name beside its file, renamed over it
// once it is whole: a full disk, a size limit or a killed process leaves
// the file as it was, never a torn picture. Empty when written, else what
// went wrong, the temporary file removed again.
std::string writeRasterFile(const std::string& path, const std::string& bytes)
{
    static std::atomic<unsigned> serial{0};
    // A name of this process alone, made with the mode a new file gets.
    const std::string temporary =
        path + "." + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1)) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return path + ": " + std::strerror(errno);
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return {};
    if (written) error = errno;
    ::unlink(temporary.c_str());
    return path + ": " + std::strerror(error ? error : EIO);
}

// The header and rows of the label: rows as the printer's bitmap holds
// them, top first; the drawing surface's rows are cut to the bytes of the
// label's dot width (a caller's own bitmap is its width).
const std::string& rasterBytes(gdi::HBITMAP label)
{
    // Kept from label to label: a label's picture is some hundred
    // kilobytes, too much to allocate and clear again for every label.
    static std::vector<std::uint8_t> rows;
    static std::string out;
    out.clear();
    gdi::BitmapDesc desc;
    if (!gdi::getBitmap(label, &desc) || desc.width <= 0 || desc.height <= 0) return out;
    const bool surface = label == static_cast<gdi::HBITMAP>(s().hLabelBmp);
    const std::int32_t dotWidth =
        surface && drawSurface().dotWidth > 0 ? std::min(drawSurface().dotWidth, desc.width) : desc.width;
    const std::size_t outRow = static_cast<std::size_t>(dotWidth + 7) / 8;
    const std::size_t inRow = gdi::bitmapRowBytes(desc.width, 1);
    rows.resize(inRow * static_cast<std::size_t>(desc.height));
    const long got = desc.bitsPixel == 1 ? gdi::getBitmapBits(label, static_cast<long>(rows.size()), rows.data()) : 0;
    if (got <= 0) return out;
    // What the bitmap did not fill is blank, not the last label's.
    std::fill(rows.begin() + std::min<std::ptrdiff_t>(got, static_cast<std::ptrdiff_t>(rows.size())), rows.end(), 0);
    out.resize(kRasterHeaderSize, '\0');
    std::snprintf(out.data(), kRasterHeaderSize, "%03d%05d%05d%04d", 100, desc.height, dotWidth,
                  static_cast<int>(outRow));
    out.reserve(kRasterHeaderSize + outRow * static_cast<std::size_t>(desc.height));
    for (std::int32_t y = 0; y < desc.height; ++y)
        out.append(reinterpret_cast<const char*>(rows.data()) + std::size_t(y) * inRow, outRow);
    return out;
}

std::int16_t rasterPrintOne(RoadContext&, std::uint16_t copies, gdi::HBITMAP label)
{
    return RasterPrintOneFnSW(copies, label);
}

// What the last picture not written went wrong with.
std::uint16_t rasterError(RoadContext&)
{
    return s().RasterErrUW;
}

}  // namespace

const RoadOps kRasterRoad{.printOne = rasterPrintOne, .lastError = rasterError};

std::int16_t RasterOutputFnSW(std::uint16_t copies, gdi::HBITMAP label)
{
    OutputState& e = s();
    OutputState::RasterRequest& req = e.DelImgReq;
    e.RasterErrUW = 0;
    e.RasterErrText.clear();
    // One picture holds every copy of the label: each counts as sent, once
    // the picture is out; a picture not made keeps its labels to send.
    const auto sent = [&] {
        e.RemainNumUW =
            static_cast<std::uint16_t>(e.RemainNumUW - std::min(e.RemainNumUW, std::max<std::uint16_t>(copies, 1)));
        return std::int16_t{0};
    };
    if (req.mode != 1 && req.mode != 2) {
        req.buffer = nullptr;
        req.size = 0;
        e.DelImgErrDW = 3;
        return -1;
    }
    const std::string& bytes = rasterBytes(label);
    if (bytes.empty()) {
        e.DelImgErrDW = 1;
        return -1;
    }
    if (req.mode == 1) {
        const char* path = static_cast<const char*>(req.buffer);
        if (!path || std::strlen(path) > kLongestRasterPath) {
            e.DelImgErrDW = 2;
            return -1;
        }
        if (std::string why = writeRasterFile(path, bytes); !why.empty()) {
            LogFnV("IF", "raster output not written: %s", why.c_str());
            e.DelImgErrDW = 2;
            e.RasterErrUW = kMsgRasterNotWritten;
            e.RasterErrText = std::move(why);
            return -1;
        }
        req.size = static_cast<std::int32_t>(bytes.size());
        return sent();
    }
    const auto total = static_cast<std::int32_t>(bytes.size());
    if (!req.buffer || req.size < total) {
        // Too small, or only asking: the caller learns the size it needs.
        req.size = total;
        return sent();
    }
    std::memcpy(req.buffer, bytes.data(), bytes.size());
    req.size = total;
    return sent();
}

}  // namespace printengine
