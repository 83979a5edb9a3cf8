#include "print_lock.h"

#include "common/yvlib.h"
#include "dispatch.h"
#include "job_window.h"
#include "settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace printengine {
namespace {

constexpr std::uint32_t kNoLockFlag = 0x1;

struct HeldLock {
    int fd = -1;
    pid_t owner = 0;  // a forked child inherits the descriptor, not the lock
    std::filesystem::path file;
};

HeldLock& held()
{
    static HeldLock lock;
    return lock;
}

bool ours()
{
    const HeldLock& h = held();
    return h.fd >= 0 && h.owner == ::getpid() && h.file == printLockFile();
}

std::string processId()
{
    char id[16];
    std::snprintf(id, sizeof id, "%X", static_cast<unsigned>(::getpid()));
    return id;
}

// Written blank-padded to one width (a reader drops the blanks), so that
// each change after the first is the same length and is written in place
// without a flush: the lock decides, the key only shows.
void showStatus(const std::string& value)
{
    char padded[16];
    std::snprintf(padded, sizeof padded, "%-8s", value.c_str());
    settings::show("Print Condition", "Status", padded);
}

// FNV-1a: a short stable name for a settings path.
std::uint64_t nameHash(const std::string& text)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

int openLockFile(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) LogFnV("IF", "print lock %s cannot be opened", file.c_str());
    return fd;
}

struct flock wholeFile(short type)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    return l;
}

}  // namespace

std::filesystem::path printLockFile()
{
    return lockFileFor(std::filesystem::absolute(MQLGetIniFileName()).string(), "lock");
}

std::filesystem::path lockFileFor(const std::string& key, const char* extension)
{
    const std::filesystem::path settingsFile = std::filesystem::absolute(MQLGetIniFileName());
    std::filesystem::path folder = settingsFile.parent_path();
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && runtime[0] == '/' && std::filesystem::is_directory(runtime, ec))
        folder = runtime;
    char name[64];
    std::snprintf(name, sizeof name, "YvBprdll-%016llx.%s", static_cast<unsigned long long>(nameHash(key)), extension);
    return folder / name;
}

bool TakePrintLockFnBL()
{
    if (ours()) return true;
    HeldLock& h = held();
    if (h.fd >= 0 && h.owner == ::getpid()) ReleasePrintLockFnV();  // another settings file's
    if (h.fd >= 0) ::close(h.fd);                                   // the parent's, inherited
    h = HeldLock{};
    const std::filesystem::path file = printLockFile();
    const int fd = openLockFile(file);
    // Nothing to lock with: print rather than refuse every job.
    if (fd < 0) return true;
    struct flock l = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &l) != 0) {
        ::close(fd);
        return false;
    }
    h = HeldLock{fd, ::getpid(), file};
    showStatus(processId());
    return true;
}

bool PrintLockHeldElsewhereFnBL(std::uint32_t* holder)
{
    if (ours()) return false;
    const int fd = openLockFile(printLockFile());
    if (fd < 0) return false;
    struct flock l = wholeFile(F_WRLCK);
    const bool held = ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    if (held) LogFnV("IF", "printing through process %X", static_cast<unsigned>(l.l_pid));
    if (held && holder) *holder = static_cast<std::uint32_t>(l.l_pid);
    // This process holds no lock on the file, so closing drops none.
    ::close(fd);
    return held;
}

void ReleasePrintLockFnV()
{
    // Whatever this process holds, even on a settings file it has left.
    HeldLock& h = held();
    if (h.fd < 0 || h.owner != ::getpid()) return;
    struct flock l = wholeFile(F_UNLCK);
    ::fcntl(h.fd, F_SETLK, &l);
    ::close(h.fd);
    h = HeldLock{};
    showStatus("0");
}

int CheckPrinterReadyExFnBL(std::uint16_t kind, std::uint32_t flags)
{
    const bool locking = !(flags & kNoLockFlag);
    std::uint16_t message = locking && PrintLockHeldElsewhereFnBL() ? kMsgAnotherPrinting : 0;
    for (;;) {
        if (message == 0) {
            const ReadyAnswer answer = TestPrinterReadyFnSW(kind);
            message = answer.message;
            if (answer.ready && message == 0) {
                // A retry after 40307 asks the lock again: another process
                // that still prints keeps it.
                if (!locking || TakePrintLockFnBL()) return 1;
                message = kMsgAnotherPrinting;
            }
        }
        if (message == 0) return 0;
        if (job_window::confirmError(message, 1) == 0) return 0;
        message = 0;
        if (locking && PrintLockHeldElsewhereFnBL()) message = kMsgAnotherPrinting;
    }
}

int CheckPrinterReady()
{
    return CheckPrinterReadyExFnBL(1, 0);
}

namespace {

int confirmPrinterError(std::uint16_t number)
{
    return job_window::confirmError(number, 0);
}

// The printer operations ask the job about the lock and a printer error as
// soon as the engine's objects are loaded, in the library and in the tests.
[[maybe_unused]] const bool kJobAnswersSet =
    (setJobAnswers({.lockHeldElsewhere = PrintLockHeldElsewhereFnBL, .confirmError = confirmPrinterError}), true);

}  // namespace

}  // namespace printengine
