// The raster road (type 170): the label as a 50-byte header and its rows,
// to the caller's file or memory, or to the print folder for an ordinary
// job. The whole label goes at once, so the road states only its print
// and its last error.
#include "dispatch.h"
#include "mono_label.h"

#include "common/yvlib.h"
#include "output_state.h"
#include "raster_folder.h"
#include "surface.h"
#include "write_all.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printengine {
namespace gdi = platform::gdi;

RasterWriteSeams& rasterWriteSeams()
{
    static RasterWriteSeams installed;
    return installed;
}

namespace {

constexpr std::size_t kRasterHeaderSize = 50;
constexpr std::size_t kLongestRasterPath = 259;

OutputState& s()
{
    return outputState();
}

RasterWriteSeams& seams()
{
    return rasterWriteSeams();
}

void reach(RasterWriteStep step)
{
    if (seams().at) seams().at(step);
}

// The next name a temporary of path may take while it is named: the
// writer's process and a number of its own, so that the temporaries of a
// process that died are known by their name.
std::string temporaryName(const std::string& path)
{
    static std::atomic<unsigned> serial{0};
    return path + "." + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1)) + ".tmp";
}

// Whether name is "<stem>.<pid>-<n>.tmp" with a stem of the kind asked for
// (ending in the extension, or the very name of a file without one); the
// process id when it is.
std::optional<pid_t> temporaryOwner(std::string_view name, std::string_view extension, std::string_view whole)
{
    constexpr std::string_view kTail = ".tmp";
    if (name.size() <= kTail.size() || !name.ends_with(kTail)) return std::nullopt;
    name.remove_suffix(kTail.size());
    const std::size_t dash = name.rfind('-');
    const std::size_t dot = name.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot + 1 == dash || dash + 1 == name.size())
        return std::nullopt;
    const auto digits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid = name.substr(dot + 1, dash - dot - 1);
    if (!digits(pid) || !digits(name.substr(dash + 1)) || pid.size() > 9) return std::nullopt;
    const std::string_view stem = name.substr(0, dot);
    if (extension.empty() ? stem != whole : !stem.ends_with(extension)) return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool processAlive(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// Whether the folder is to be looked through for dead writers' temporaries
// now: on this process's first write there, and again a minute later. A
// print folder can hold many thousand labels (a look through 10 000 names
// took 2.4 ms), too many to look through for every label.
bool timeToLook(const std::filesystem::path& folder)
{
    static std::mutex lock;
    static std::map<std::string, std::chrono::steady_clock::time_point> looked;
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard guard(lock);
    auto [at, first] = looked.try_emplace(folder.string(), now);
    if (!first && now - at->second < std::chrono::minutes(1)) return false;
    at->second = now;
    return true;
}

// Removes the temporaries that writers of files of path's kind (its
// extension, or the name itself when it has none) left beside it when they
// were killed: a file is taken only when its process is gone and no one
// holds the lock a writer keeps on its temporary while it lives.
void removeDeadTemporaries(const std::string& path)
{
    const std::filesystem::path target(path);
    const std::string extension = target.extension().string(), whole = target.filename().string();
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (!timeToLook(folder)) return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<pid_t> owner = temporaryOwner(entry->d_name, extension, whole);
        if (!owner || processAlive(*owner)) continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(dirFd, entry->d_name, 0) == 0)
            LogFnV("IF", "raster output: removed %s/%s, left by a writer that died", folder.c_str(), entry->d_name);
        ::close(fd);
    }
    ::closedir(dir);
}

// The bytes into fd, made durable; 0 or what went wrong.
int fillTemporary(int fd, const std::string& bytes)
{
    // Half first: the point at which a test stops a writer mid-write.
    const std::string_view all(bytes);
    bool written = writeAll(fd, all.substr(0, all.size() / 2));
    if (written) reach(RasterWriteStep::Writing);
    written = written && writeAll(fd, all.substr(all.size() / 2)) && ::fsync(fd) == 0;
    return written ? 0 : (errno ? errno : EIO);
}

// A file of no name in path's folder, locked, holding the bytes, then
// linked under a temporary name and renamed over path: a writer killed
// before the link leaves nothing, one killed between link and rename a
// temporary that a later write removes. -1 when the file system cannot
// do it (then the named way is taken), else 0 or what went wrong.
int writeUnnamed(const std::string& path, const std::string& bytes)
{
    if (seams().namedOnly) return -1;
    const std::filesystem::path target(path);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR || errno == EACCES ? errno : -1;
    ::flock(fd, LOCK_EX);
    if (const int error = fillTemporary(fd, bytes)) {
        ::close(fd);
        return error;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::string temporary;
    int error = EEXIST;
    for (int tries = 0; tries < 100 && error == EEXIST; ++tries) {
        temporary = temporaryName(path);
        error = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }
    if (error) {
        ::close(fd);
        // Without /proc (or its link) the named way still works.
        return error == ENOENT || error == EPERM || error == EOPNOTSUPP ? -1 : error;
    }
    reach(RasterWriteStep::Named);
    error = ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (error) ::unlink(temporary.c_str());
    // The bytes were made durable before the link: the close only lets the
    // lock go.
    ::close(fd);
    return error;
}

// The same by a temporary that has its name from the start, for file
// systems without files of no name.
int writeNamed(const std::string& path, const std::string& bytes)
{
    std::string temporary;
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        temporary = temporaryName(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    ::flock(fd, LOCK_EX);
    int error = fillTemporary(fd, bytes);
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) ::unlink(temporary.c_str());
    ::close(fd);
    return error;
}

// The picture written whole beside its file and then put in its place: a
// full disk, a size limit or a killed process leaves the file as it was,
// never a torn picture. Empty when written, else what went wrong, no
// temporary file left.
std::string writeRasterFile(const std::string& path, const std::string& bytes)
{
    removeDeadTemporaries(path);
    int error = writeUnnamed(path, bytes);
    if (error < 0) error = writeNamed(path, bytes);
    return error ? path + ": " + std::strerror(error) : std::string();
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
    const bool surface = label == static_cast<gdi::HBITMAP>(s().hLabelBmp);
    const MonoLabel mono(label);
    gdi::BitmapDesc desc;
    if (!mono.get() || !gdi::getBitmap(mono.get(), &desc) || desc.width <= 0 || desc.height <= 0) return out;
    const std::int32_t dotWidth =
        surface && drawSurface().dotWidth > 0 ? std::min(drawSurface().dotWidth, desc.width) : desc.width;
    const std::size_t outRow = static_cast<std::size_t>(dotWidth + 7) / 8;
    const std::size_t inRow = gdi::bitmapRowBytes(desc.width, 1);
    rows.resize(inRow * static_cast<std::size_t>(desc.height));
    const long got = gdi::getBitmapBits(mono.get(), static_cast<long>(rows.size()), rows.data());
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
