#include "raster_folder.h"

#include "common/yvlib.h"
#include "dispatch.h"
#include "output_state.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace printengine {
namespace {

constexpr int kNameTries = 1000;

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
    std::string path = reserveLabelFile(rasterPrintFolder());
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
    return result;
}

}  // namespace printengine
