#include "raster_folder.h"

#include "common/yvlib.h"
#include "dispatch.h"
#include "output_state.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace printengine {
namespace {

constexpr int kNameTries = 1000;
// The folder's limits unless the settings name others: a week of labels,
// and 512 MB of them (a day of a busy site's reports as pictures is more).
constexpr std::int32_t kKeepDays = 7, kKeepMegabytes = 512;
constexpr auto kPruneEvery = std::chrono::minutes(1);

bool isLabelFile(const std::filesystem::directory_entry& f)
{
    const std::string name = f.path().filename().string();
    std::error_code ec;
    return name.rfind("label-", 0) == 0 && f.path().extension() == ".ras" && f.is_regular_file(ec);
}

// The folder kept to its limits, the newest label (just written) always
// kept: labels older than [PRINTER DATA] "RasterKeepDays" go, then the
// oldest until the labels take at most "RasterKeepMB" megabytes (0: no
// limit of that kind). Only the engine's own label files are touched: the
// folder may be one the site named, holding other files.
void pruneLabelFiles(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const std::int32_t days = settings::integer("PRINTER DATA", "RasterKeepDays", kKeepDays);
    const std::int32_t megabytes = settings::integer("PRINTER DATA", "RasterKeepMB", kKeepMegabytes);
    struct Label {
        fs::file_time_type written;
        std::uintmax_t bytes;
        fs::path path;
    };
    std::vector<Label> labels;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(folder, ec)) {
        if (!isLabelFile(f)) continue;
        std::error_code fe;
        const auto written = f.last_write_time(fe);
        const auto bytes = f.file_size(fe);
        if (!fe) labels.push_back({written, bytes, f.path()});
    }
    if (labels.size() <= 1) return;
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.written < b.written; });
    std::uintmax_t total = 0;
    for (const Label& l : labels) total += l.bytes;
    const auto oldest = fs::file_time_type::clock::now() - std::chrono::hours(24) * std::max(days, 0);
    const std::uintmax_t most = std::uintmax_t(std::max(megabytes, 0)) * 1024 * 1024;
    std::size_t removed = 0;
    for (std::size_t i = 0; i + 1 < labels.size(); ++i) {
        const bool old = days > 0 && labels[i].written < oldest;
        const bool over = megabytes > 0 && total > most;
        if (!old && !over) break;
        std::error_code re;
        if (fs::remove(labels[i].path, re)) {
            total -= labels[i].bytes;
            ++removed;
        }
    }
    if (removed) LogFnV("IF", "raster output: %zu old label files removed from %s", removed, folder.c_str());
}

// The folder is looked at with a process's first label there and then at
// most once a minute: a long run would otherwise list it for every label.
void pruneNowAndThen(const std::filesystem::path& folder)
{
    static std::filesystem::path last;
    static std::chrono::steady_clock::time_point at;
    const auto now = std::chrono::steady_clock::now();
    if (folder == last && now - at < kPruneEvery) return;
    last = folder;
    at = now;
    pruneLabelFiles(folder);
}

// A new empty file of its own for the next label, named by the time and a
// number that grows within the process, so that the labels of a job sort
// in the order they were printed; empty when none could be made.
std::string reserveLabelFile(const std::filesystem::path& folder)
{
    static unsigned serial = 0;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int tries = 0; tries < kNameTries; ++tries) {
        char name[64];
        std::snprintf(name, sizeof name, "label-%s-%06u.ras", stamp, ++serial % 1000000);
        const std::string path = (folder / name).string();
        // Exclusive: a name another process took, or an old label, is passed by.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            LogFnV("IF", "raster output: %s not created: %s", path.c_str(), std::strerror(errno));
            return {};
        }
    }
    return {};
}

}  // namespace

std::filesystem::path rasterPrintFolder()
{
    static int marker;
    const std::filesystem::path root = platform::paths::moduleFolder(&marker).parent_path();
    return platform::paths::labelPictureFolder(root,
                                               platform::text::utf8(settings::text("PRINTER DATA", "RasterFolder")));
}

std::int16_t RasterPrintOneFnSW(std::uint16_t copies, platform::gdi::HBITMAP label)
{
    OutputState& e = outputState();
    if (e.DelImgReq.mode != 0) return RasterOutputFnSW(copies, label);
    const std::filesystem::path folder = rasterPrintFolder();
    std::string path = reserveLabelFile(folder);
    if (path.empty()) {
        e.DelImgErrDW = 2;
        return -1;
    }
    // The request holds the path as the engine's file calls take it.
    std::string name = platform::text::cp932(path);
    e.DelImgReq = {1, name.data(), 0};
    const std::int16_t result = RasterOutputFnSW(copies, label);
    e.DelImgReq = {};
    if (result != 0) ::unlink(path.c_str());
    if (result == 0) pruneNowAndThen(folder);
    return result;
}

}  // namespace printengine
