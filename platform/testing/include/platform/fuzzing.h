// What the fuzz programs share: a scratch file that holds each input for
// readers that take a path, and message boxes answered at once, so that a
// refused input costs no log line and waits for nobody.
#pragma once

#include "platform/ui/message.h"

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace platform::fuzzing {

// A file of this process in the temporary folder, with the name ending the
// readers look for (".bmp", ".ini"), removed when the program ends.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& suffix)
    {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir && *dir ? dir : "/tmp") + "/wms-fuzz-XXXXXX" + suffix;
        const int fd = ::mkstemps(path_.data(), int(suffix.size()));
        if (fd < 0) throw std::runtime_error("cannot make a scratch file");
        ::close(fd);
    }
    ~ScratchFile() { ::unlink(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // The file holds exactly these bytes; its path.
    const std::string& write(const std::uint8_t* data, std::size_t size) const
    {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
            throw std::runtime_error("cannot write the scratch file");
        return path_;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Every box gets its default button.
class DefaultAnswers : public ui::MessageResponder {
public:
    DefaultAnswers() { ui::setResponder(this); }
    ~DefaultAnswers() override { ui::setResponder(nullptr); }
    ui::Button answer(const ui::MessageRequest& request) override { return request.defaultButton; }
};

// A fault the fuzzer reports as a crash, with its reason on standard error.
[[noreturn]] inline void fail(const char* why)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", why);
    std::abort();
}

}  // namespace platform::fuzzing
