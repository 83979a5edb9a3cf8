// BMP files of packed DIBs and bitmaps, and the texts of the module's errors.
#include "imaging/dib.h"

#include "dib_header.h"

#include "common/yvlib.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace gdi = platform::gdi;

namespace imaging::dib {
namespace {

// Error numbers 0 to 27 have texts of their own from here on; every other
// number shows the last one.
constexpr std::uint16_t kFirstErrorText = 30399;
constexpr int kLastError = 27;
constexpr std::uint16_t kOtherErrorText = 30428;
// The texts are read at most this long, as the error box has always shown them.
constexpr int kErrorTextBytes = 128;

// Nameless bitmap files count up from 0 for the life of the process.
int g_nextBitmapFile = 0;

// A path as the suite writes it (CP932, drive letters standing for the
// installation root: the folder above this library's) on this machine.
std::filesystem::path localFile(const char* path)
{
    static int marker;
    std::error_code ec;
    return platform::paths::localPath(platform::text::utf8(path), platform::paths::moduleFolder(&marker).parent_path(),
                                      std::filesystem::current_path(ec));
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// The file header and the whole block; false when the block holds no
// header to describe.
bool writeDib(int fd, const std::uint8_t* dib, std::size_t size)
{
    const auto h = headerOf(dib, size);
    if (!h) return false;
    const auto head = gdi::bmpFileHeader(*h, size);
    return writeAll(fd, head.data(), head.size()) && writeAll(fd, dib, size);
}

}  // namespace

std::string errorText(int error)
{
    const std::uint16_t number =
        error >= 0 && error <= kLastError ? std::uint16_t(kFirstErrorText + error) : kOtherErrorText;
    char text[kErrorTextBytes + 1] = "";
    LoadStringFnI(number, text, sizeof text);
    return platform::text::utf8(text);
}

}  // namespace imaging::dib

using namespace imaging::dib;

extern "C" {

int SaveDibFileFnB(const char* path, platform::HGLOBAL dib)
{
    if (!dib || !path || !*path) return 0;
    const int fd = ::open(localFile(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(platform::globalLock(dib));
    const bool written = bytes && writeDib(fd, bytes, platform::globalSize(dib));
    platform::globalUnlock(dib);
    return ::close(fd) == 0 && written ? 1 : 0;
}

int SaveBitmapFileFnB(gdi::HBITMAP bitmap, const char* path, gdi::HPALETTE palette)
{
    platform::HGLOBAL dib = BitmapToDIB(bitmap, palette);
    if (!dib) return 0;
    // Without a path the file goes to the process's own temporary folder,
    // never to a fixed place that other users share.
    std::string name;
    if (!path) {
        char file[32];
        std::snprintf(file, sizeof file, "/Bmp%04d.bmp", g_nextBitmapFile++);
        name = std::string(GetTempPathFnPUB()) + file;
        path = name.c_str();
    }
    const int written = SaveDibFileFnB(path, dib);
    platform::globalFree(dib);
    return written;
}

}  // extern "C"
