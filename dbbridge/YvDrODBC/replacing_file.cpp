#include "replacing_file.h"

#include "bridge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

namespace yvdrodbc {
namespace {

namespace fs = std::filesystem;

// The file a path finally names: a link's target, so that renaming over it
// changes the file and keeps the link.
std::string resolved(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    fs::path target = fs::canonical(path, ec);
    return ec ? path : target.string();
}

// A new file beside target under a name of its own, created exclusively
// with the mode a plain create would give (0666 less the umask).
int createBeside(const std::string& target, std::string& name)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp" + std::to_string(random() % 1000000);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& cp932Path) : target_(resolved(toUtf8(cp932Path)))
{
    int fd = createBeside(target_, temporary_);
    if (fd >= 0) {
        file_ = ::fdopen(fd, "wb");
        if (!file_) ::close(fd);
    }
    if (!file_) {
        if (fd >= 0) ::unlink(temporary_.c_str());
        throw BridgeError("Cannot create or open file <" + toUtf8(cp932Path) + ">!");
    }
}

ReplacingFile::~ReplacingFile()
{
    if (file_) std::fclose(file_);
    if (!committed_) ::unlink(temporary_.c_str());
}

void ReplacingFile::commit()
{
    struct stat old;
    bool ok = std::fflush(file_) == 0;
    if (ok && ::stat(target_.c_str(), &old) == 0) ok = ::fchmod(::fileno(file_), old.st_mode & 07777) == 0;
    ok = ok && ::fsync(::fileno(file_)) == 0;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (!ok || ::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw BridgeError("Cannot write the DBS file <" + target_ + ">!");
    committed_ = true;
}

}  // namespace yvdrodbc
