#include "warehouse/goodslines/label_handoff.h"

#include "platform/text.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace goodslines {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSuiteSettings = "Marquill.ini";

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

std::string twoDigits(int n)
{
    char t[8];
    std::snprintf(t, sizeof t, "%02d", n);
    return t;
}

std::string fileName(HandoffName naming)
{
    const platform::LocalTime now = frame::program().clock->now();
    std::string name = twoDigits(now.hour) + twoDigits(now.minute) + twoDigits(now.second);
    if (naming == HandoffName::DayAndTime) name = twoDigits(now.day) + name;
    return name + ".csv";
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string LabelSuiteFolder()
{
    const frame::Program& p = frame::program();
    const std::string folder = frame::ReadSetting("PATH", "MARQUILL", frame::kTextMode, p.paths.settingsFile).text();
    return folder.empty() ? folder : withSlash(folder);
}

std::optional<std::string> BackPrintFolder()
{
    const std::string folder = LabelSuiteFolder();
    std::string settings = folder + kSuiteSettings;
    std::error_code ec;
    // The file keeps the case its installer gave it.
    if (!folder.empty() && !fs::exists(settings, ec)) {
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
            if (lower(e.path().filename().string()) == lower(kSuiteSettings)) {
                settings = e.path().string();
                break;
            }
        }
    }
    if (folder.empty() || !fs::is_regular_file(settings, ec)) {
        frame::ErrorBox("ファイル【" + settings + "】が見つかりません。");
        return std::nullopt;
    }
    const std::string data = frame::ReadSetting("BACKPRINTING", "DATADIR", frame::kTextMode, settings).text();
    if (data.empty() || !fs::is_directory(data, ec)) {
        frame::ErrorBox("フォルダ【" + data + "】は利用できません。");
        return std::nullopt;
    }
    return withSlash(data);
}

std::string HandoffValue(std::string_view value)
{
    std::string safe;
    safe.reserve(value.size());
    for (const char c : value) {
        if (c == '\r' || c == '\n' || c == '\t')
            safe += ' ';
        else if (c == ',')
            safe += "，";
        else
            safe += c;
    }
    return safe;
}

std::optional<std::string> WriteHandoffFile(const std::string& folder, const std::vector<std::string>& lines,
                                            HandoffName naming)
{
    std::string bytes;
    for (const std::string& l : lines) bytes += platform::text::cp932(l) + "\r\n";
    const std::string base = withSlash(folder);
    // Written whole under a name the peer does not read, then linked to
    // its final name, which fails rather than replace a file there.
    std::string temp = base + ".handoff.XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        frame::ErrorBox("ラベル発行ファイルを【" + base + "】に作成できません。フォルダの書き込み権限を確かめてください。",
                        std::strerror(errno));
        return std::nullopt;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        frame::ErrorBox("ラベル発行ファイル【" + temp + "】を書き込めません。ディスクの空きを確かめてください。",
                        std::strerror(writeErrno));
        return std::nullopt;
    }
    // A name already used waits for the next second of the clock; a clock
    // that stands still gives up after a few seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        const std::string final = base + fileName(naming);
        if (::link(temp.c_str(), final.c_str()) == 0) {
            ::unlink(temp.c_str());
            return final;
        }
        const int linkErrno = errno;
        if (linkErrno != EEXIST || std::chrono::steady_clock::now() > giveUp) {
            ::unlink(temp.c_str());
            frame::ErrorBox("ラベル発行ファイル【" + final + "】を作成できません。" +
                                (linkErrno == EEXIST ? "同じ名前のファイルが残っています。" : ""),
                            std::strerror(linkErrno));
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> BackPrintFile(const std::string& formatPath, const std::vector<std::string>& labelLines)
{
    std::vector<std::string> file{"_@" + formatPath};
    file.insert(file.end(), labelLines.begin(), labelLines.end());
    file.push_back("_@feed");
    return file;
}

}  // namespace goodslines
