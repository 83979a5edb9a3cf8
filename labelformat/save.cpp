// Saving: the checks on a copy, the image blocks, then a temporary file in
// the target's folder that is written whole, synced and renamed over the
// original, so that a failed save leaves the old file as it was. The
// previous version stays beside it as a BAK copy.
#include "document_internal.h"
#include "labelformat/kinds.h"
#include "platform/bytes.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace labelformat {
namespace fs = std::filesystem;
namespace {

class PosixOutput : public OutputFile {
public:
    explicit PosixOutput(int fd) : fd_(fd) {}
    ~PosixOutput() override
    {
        if (fd_ >= 0) ::close(fd_);
    }
    bool write(std::string_view bytes) override { return writeAll(fd_, bytes); }
    bool sync() override { return ::fsync(fd_) == 0; }
    bool close() override
    {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

void syncFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The path with its extension replaced by BAK.
fs::path backupPath(fs::path path)
{
    return path.replace_extension("BAK");
}

}  // namespace

bool FormatDocument::imageBlocks(std::string& out, std::string& data)
{
    // Rows of the copy being saved; their records live in data.
    std::vector<std::string> blocks;
    for (std::size_t row : embeddedImageRows(file_.entries, data)) {
        const FmtObjectEntry& e = file_.entries[row];
        Record r(data, e.recordOffset, e.recordSize);
        const std::string path = r.text(kImagePathAt, kImagePathArea);
        bool known = false;
        std::string stored;
        std::string kept = embeddedBytes(path, &known, &stored);
        // A picture the user chose has a stored path of the Windows form.
        std::optional<std::string> bytes = readWholeFile(known ? fs::path(path) : localPath(path));
        if (!bytes) {
            // The picture the file carried is kept rather than lost; a
            // picture nobody can find any more is stored empty, as always.
            if (!kept.empty() || !known) messages_.error(kMsgImageMissing, path);
            bytes = kept;
        }
        // The file keeps the path it was given: our temporary name means
        // nothing on another machine.
        if (known && stored.size() <= r.size() - std::min<std::size_t>(kImagePathAt, r.size()))
            std::copy(stored.begin(), stored.end(), r.data() + kImagePathAt);
        blocks.push_back(std::move(*bytes));
    }
    for (const std::string& b : blocks) {
        platform::bytes::appendU32(out, static_cast<std::uint32_t>(b.size()));
        out += b;
    }
    return true;
}

void FormatDocument::keepEngineCounters(const fs::path& path, FmtHeader& h) const
{
    // The print engine writes the counters back into the file after every
    // job. Unless the user changed them here, the file's values are the
    // current ones and a save must not turn them back.
    if (path != path_) return;
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes || bytes->size() < kHeaderBytes) return;
    FmtHeader onDisk = decodeHeader(*bytes);
    if (checkHeader(onDisk) != Fault::None) return;
    for (int i = 0; i < 2; ++i)
        if (h.counterValues[i] == openedCounters_[i]) h.counterValues[i] = onDisk.counterValues[i];
}

bool FormatDocument::writeTemp(const fs::path& target, const std::string& bytes, fs::path* temp)
{
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    *temp = name;
    std::unique_ptr<OutputFile> out = std::make_unique<PosixOutput>(fd);
    if (wrapper_) out = wrapper_(std::move(out));
    bool ok = out->write(bytes);
    ok = ok && out->sync();
    ok = out->close() && ok;
    // A new file gets what an existing one had, or the usual mode.
    std::error_code ec;
    fs::perms mode = fs::exists(target, ec) ? fs::status(target, ec).permissions()
                                            : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                  fs::perms::others_read;
    fs::permissions(name, mode, ec);
    if (!ok) ::unlink(name.c_str());
    return ok;
}

int FormatDocument::SaveFormatFileFnSW(const fs::path& path)
{
    FormatFile copy{file_.header, file_.entries, file_.data, {}};
    if (!checkRepeatRanges(copy, messages_) || !checkInputPrompts(copy, messages_) ||
        !checkBarcodePositions(copy, messages_))
        return -1;
    std::string images;
    imageBlocks(images, copy.data);
    keepEngineCounters(path, copy.header);
    std::string bytes = writeFormat(copy) + images;

    std::error_code ec;
    if (fs::exists(path, ec)) fs::copy_file(path, backupPath(path), fs::copy_options::overwrite_existing, ec);
    fs::path temp;
    if (!writeTemp(path, bytes, &temp)) {
        messages_.error(kMsgWriteFailed, shown(path));
        return -1;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        ::unlink(temp.c_str());
        messages_.error(kMsgWriteFailed, shown(path));
        return -1;
    }
    syncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."));
    file_.header = decodeHeader(std::string_view(bytes).substr(0, kHeaderBytes));  // as it is on disk now
    std::copy(std::begin(copy.header.counterValues), std::end(copy.header.counterValues), openedCounters_);
    path_ = path;
    SetChangedFnV(false);
    return 0;
}

}  // namespace labelformat
