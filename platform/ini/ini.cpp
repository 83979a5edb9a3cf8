#include "platform/ini.h"

#include "platform/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace platform::ini {
namespace {

constexpr std::size_t npos = static_cast<std::size_t>(-1);

std::string_view trim(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The first c that is a character of its own: a 0x5D second byte (as in
// 0x83 0x5D) is not a closing bracket.
std::size_t findSingle(std::string_view s, char c)
{
    for (std::size_t pos = 0; pos < s.size(); pos += text::charBytes(s, pos))
        if (s[pos] == c) return pos;
    return std::string_view::npos;
}

bool sameName(std::string_view a, std::string_view b)
{
    return text::equalsNoCase(trim(a), trim(b));
}

bool oneLine(std::string_view s)
{
    return s.find_first_of("\r\n") == std::string_view::npos && s.find('\0') == std::string_view::npos;
}

bool readAll(int fd, std::string& out)
{
    out.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// An fcntl lock of the whole file through the open file description (so
// that threads of one process exclude each other as other processes do,
// and the system drops it when its holder dies): F_WRLCK for writers,
// F_RDLCK for readers, so that a change written in place (below) is read
// whole or not at all.
bool lockWhole(int fd, short type)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLKW, &l) != 0)
        if (errno != EINTR) return false;
    return true;
}

// What identifies one state of a file: a file replaced by renaming has a
// new inode, one written in place new times (and mostly a new size).
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const Stamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

Stamp stampOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The file's content and the stamp of that content. False when the file
// cannot be opened or read.
bool readFile(const std::string& path, std::string& content, Stamp* stamp)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A file system without locks is still read: the lock only keeps the
    // reader off a change being written in place.
    lockWhole(fd, F_RDLCK);
    bool ok = ::fstat(fd, &st) == 0 && readAll(fd, content);
    ::close(fd);
    if (ok && stamp) *stamp = stampOf(st);
    return ok;
}

// Holds the write lock of a settings file. Writers replace the file by
// renaming, so after taking the lock we make sure the locked descriptor is
// still the file at the path; otherwise another writer got there first and
// we lock its new file instead.

class LockedFile {
public:
    explicit LockedFile(const std::string& path)
    {
        // Each time the locked file is no longer the one at the path another
        // writer has finished, so the tries end; a bound would drop the
        // write of a writer that keeps losing the race.
        for (;;) {
            int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
            if (fd < 0) return;
            if (!lockWhole(fd, F_WRLCK)) {
                ::close(fd);
                return;
            }
            struct stat held {
            }, current{};
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
                held.st_ino == current.st_ino) {
                fd_ = fd;
                mode_ = held.st_mode & 07777;
                return;
            }
            ::close(fd);
        }
    }
    ~LockedFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    int fd() const { return fd_; }
    mode_t mode() const { return mode_; }

private:
    int fd_ = -1;
    mode_t mode_ = 0640;
};

std::atomic<std::uint64_t> g_commits{0};

// The folder's entry of a renamed file reaches the disk only when the
// folder is flushed too; until then a crash can bring the old file back.
void flushFolder(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes the new content beside the file and renames it over, so that the
// file is either the old one or the new one for every reader.
bool replaceFile(const std::string& path, const LockedFile& lock, std::string_view content)
{
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    ++g_commits;
    bool ok = ::fchmod(fd, lock.mode()) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) {
        flushFolder(path);
        return true;
    }
    ::unlink(tmp.c_str());
    return false;
}

// A change of the same length that lies within one 512-byte sector (a
// counter moving from 1234 to 1235) is written over the old bytes and
// flushed: a sector reaches the disk whole or not at all, the file keeps
// its size and blocks, so only the data is flushed, without the journal
// commits of a new file and a rename. Readers hold the shared lock, so none
// reads the bytes half written. False when the change is not of that kind
// or could not be written; the caller then replaces the file, which also
// mends a partial write. A lazy change is left to the system to write back.
bool rewriteInPlace(int fd, std::string_view before, std::string_view after, Flush flush)
{
    constexpr std::size_t kSector = 512;
    if (before.size() != after.size() || before == after) return false;
    std::size_t first = 0, last = after.size() - 1;
    while (before[first] == after[first]) ++first;
    while (before[last] == after[last]) --last;
    if (first / kSector != last / kSector) return false;
    const std::size_t n = last - first + 1;
    if (::pwrite(fd, after.data() + first, n, static_cast<off_t>(first)) != static_cast<ssize_t>(n)) return false;
    if (flush == Flush::Lazy) return true;
    ++g_commits;
    return ::fdatasync(fd) == 0;
}

// The process's parsed copies of the settings files it reads, by path.
// One per library that links this layer, destroyed with it (at exit or
// when the library is unloaded); a settings read from a later destructor
// reads the file itself.
class DocumentCache {
public:
    ~DocumentCache() { gone_ = true; }
    static bool gone() { return gone_; }

    std::shared_ptr<const Document> get(const std::string& path)
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            forget(path);
            return empty();
        }
        const Stamp now = stampOf(st);
        std::shared_ptr<const Entry> known;
        {
            std::lock_guard lock(mutex_);
            auto it = entries_.find(path);
            if (it != entries_.end()) known = it->second;
        }
        if (known && known->settled && known->stamp == now) return known->doc;
        // Taken before the read: a change after it is stamped at this time
        // or later, so a file last changed well before it shows the change.
        timespec readAt{};
        ::clock_gettime(CLOCK_REALTIME, &readAt);
        std::string content;
        Stamp stamp;
        if (!readFile(path, content, &stamp)) {
            forget(path);
            return empty();
        }
        // A file read again within its settle window (a counter taken a
        // moment ago, by this process or another) is parsed again only
        // when its bytes differ from the parsed copy's.
        std::shared_ptr<const Document> doc = known && known->content == content
                                                  ? known->doc
                                                  : std::make_shared<const Document>(Document::parse(content));
        keep(path, std::make_shared<const Entry>(
                       Entry{stamp, settled(stamp, readAt), std::move(content), doc}));
        return doc;
    }

    // What a writer of this process has just written and parsed: the next
    // read still reads the file, and parses it only when another writer
    // has changed it since.
    void written(const std::string& path, std::string content, Document doc)
    {
        keep(path, std::make_shared<const Entry>(
                       Entry{{}, false, std::move(content), std::make_shared<const Document>(std::move(doc))}));
    }

    void forget(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        entries_.erase(path);
    }

private:
    static constexpr std::size_t kMostFiles = 64;
    // The bytes a copy was parsed from and the stamp they were read
    // under; a writer's copy has no stamp and is never settled.
    struct Entry {
        Stamp stamp;
        bool settled = false;
        std::string content;
        std::shared_ptr<const Document> doc;
    };

    void keep(const std::string& path, std::shared_ptr<const Entry> e)
    {
        std::lock_guard lock(mutex_);
        // A process that reads files of changing names keeps only a few.
        if (entries_.size() >= kMostFiles && !entries_.count(path)) entries_.clear();
        entries_[path] = std::move(e);
    }

    static bool settled(const Stamp& s, const timespec& readAt)
    {
        const time_t latest = std::max(s.modified.tv_sec, s.changed.tv_sec);
        return readAt.tv_sec - latest > kSettledSeconds;
    }
    static std::shared_ptr<const Document> empty() { return std::make_shared<const Document>(); }

    static inline bool gone_ = false;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const Entry>> entries_;
};

DocumentCache* cache()
{
    static DocumentCache c;
    return DocumentCache::gone() ? nullptr : &c;
}

// The file a path names, through any symbolic links: a settings file that
// an installation links to a shared one is changed there, and the link
// stays a link. After 40 links (a loop) the path is left for open() to
// refuse.
std::string linkTarget(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path p(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

// What an edit did to the document.
enum class Edited { Refused, Unchanged, Changed };

template <typename Edit>
bool editFile(const std::string& linkOrFile, Edit edit, Flush flush = Flush::Durable)
{
    // The new content is written beside the target and renamed over it:
    // renaming over the link would replace the link.
    const std::string path = linkTarget(linkOrFile);
    LockedFile lock(path);
    if (lock.fd() < 0) return false;
    std::string content;
    if (!readAll(lock.fd(), content)) return false;
    Document doc = Document::parse(content);
    const Edited edited = edit(doc);
    if (edited == Edited::Refused) return false;
    if (edited == Edited::Unchanged) return true;
    std::string next = doc.serialize();
    const bool written = rewriteInPlace(lock.fd(), content, next, flush) || replaceFile(path, lock, next);
    if (DocumentCache* c = cache()) {
        c->forget(path);
        c->forget(linkOrFile);
        if (written) c->written(linkOrFile, std::move(next), std::move(doc));
    }
    return written;
}

Edited changedOrRefused(bool ok)
{
    return ok ? Edited::Changed : Edited::Refused;
}

}  // namespace

Document::Line Document::classify(std::string text, std::string eol)
{
    Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    std::string_view t = trim(line.text);
    if (t.empty() || t.front() == ';') return line;
    if (t.front() == '[') {
        std::size_t close = findSingle(t, ']');
        // A name that ends in a lead byte takes the closing bracket as its
        // second byte; the line's last ']' closes it, as it was written, so
        // that the section is found again instead of added once more.
        if (close == std::string_view::npos && t.size() > 1 && t.back() == ']') close = t.size() - 1;
        line.kind = Line::Section;
        line.name =
            std::string(trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
        return line;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = Line::Key;
    line.name = std::string(trim(t.substr(0, eq)));
    line.value = std::string(unquote(trim(t.substr(eq + 1))));
    return line;
}

Document Document::parse(std::string_view content)
{
    Document doc;
    std::size_t firstLf = content.find('\n');
    if (firstLf != std::string_view::npos && (firstLf == 0 || content[firstLf - 1] != '\r')) doc.eol_ = "\n";
    // Each line keeps its own end, so a line that ends in CR CR LF (or LF
    // in a CR LF file) is written back byte for byte.
    while (!content.empty()) {
        std::size_t lf = content.find('\n');
        std::string_view line = content.substr(0, lf);
        std::string_view eol;
        if (lf != std::string_view::npos) {
            const bool cr = !line.empty() && line.back() == '\r';
            if (cr) line.remove_suffix(1);
            eol = content.substr(line.size(), cr ? 2 : 1);
        }
        doc.lines_.push_back(classify(std::string(line), std::string(eol)));
        if (lf == std::string_view::npos) break;
        content.remove_prefix(lf + 1);
    }
    return doc;
}

Document Document::load(const std::string& path)
{
    std::string content;
    return readFile(path, content, nullptr) ? parse(content) : Document{};
}

std::shared_ptr<const Document> cachedDocument(const std::string& path)
{
    if (DocumentCache* c = cache()) return c->get(path);
    return std::make_shared<const Document>(Document::load(path));
}

std::pair<std::size_t, std::size_t> Document::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Line::Section || !sameName(lines_[i].name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Line::Section) ++end;
        return {i + 1, end};
    }
    return {npos, npos};
}

std::size_t Document::findKey(std::size_t begin, std::size_t end, std::string_view key) const
{
    for (std::size_t i = begin; i < end; ++i)
        if (lines_[i].kind == Line::Key && sameName(lines_[i].name, key)) return i;
    return npos;
}

bool Document::hasValue(std::string_view section, std::string_view key) const
{
    auto [begin, end] = findSection(section);
    return begin != npos && findKey(begin, end, key) != npos;
}

std::string Document::value(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto [begin, end] = findSection(section);
    if (begin == npos) return std::string(fallback);
    std::size_t k = findKey(begin, end, key);
    return k == npos ? std::string(fallback) : lines_[k].value;
}

std::vector<std::string> Document::sections() const
{
    std::vector<std::string> names;
    for (const Line& l : lines_)
        if (l.kind == Line::Section) names.push_back(l.name);
    return names;
}

std::vector<std::string> Document::keys(std::string_view section) const
{
    std::vector<std::string> names;
    for (auto& [k, v] : entries(section)) names.push_back(k);
    return names;
}

std::vector<std::pair<std::string, std::string>> Document::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    auto [begin, end] = findSection(section);
    if (begin == npos) return out;
    for (std::size_t i = begin; i < end; ++i)
        if (lines_[i].kind == Line::Key) out.emplace_back(lines_[i].name, lines_[i].value);
    return out;
}

bool Document::canSet(std::string_view section, std::string_view key, std::string_view value)
{
    section = trim(section);
    key = trim(key);
    return !section.empty() && !key.empty() && oneLine(section) && oneLine(key) && oneLine(value) &&
           findSingle(section, ']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';';
}

bool Document::holds(std::string_view section, std::string_view key, std::string_view value) const
{
    // As the written line would read back.
    return canSet(section, key, value) && hasValue(section, key) && this->value(section, key) == unquote(trim(value));
}

bool Document::set(std::string_view section, std::string_view key, std::string_view value)
{
    if (!canSet(section, key, value)) return false;
    section = trim(section);
    key = trim(key);
    std::string text = std::string(key) + "=" + std::string(value);
    auto [begin, end] = findSection(section);
    if (begin == npos) {
        endLastLine();
        if (!lines_.empty() && !trim(lines_.back().text).empty()) lines_.push_back(newLine(""));
        lines_.push_back(newLine("[" + std::string(section) + "]"));
        lines_.push_back(newLine(text));
        return true;
    }
    std::size_t k = findKey(begin, end, key);
    if (k != npos) {
        // Keep the key as the file spells it, and the line's own end.
        lines_[k] = classify(lines_[k].name + "=" + std::string(value), lines_[k].eol);
        return true;
    }
    // After the section's last non-blank line, so blank separators stay
    // in front of the next section.
    std::size_t at = end;
    while (at > begin && trim(lines_[at - 1].text).empty()) --at;
    if (at == lines_.size()) endLastLine();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), newLine(text));
    return true;
}

void Document::endLastLine()
{
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol_;
}

bool Document::removeKey(std::string_view section, std::string_view key)
{
    auto [begin, end] = findSection(section);
    if (begin == npos) return true;
    std::size_t k = findKey(begin, end, key);
    if (k != npos) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(k));
    return true;
}

bool Document::removeSection(std::string_view section)
{
    auto [begin, end] = findSection(section);
    if (begin == npos) return true;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(begin - 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

std::string Document::serialize() const
{
    std::string out;
    for (const Line& l : lines_) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

std::string readString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view fallback, std::size_t bufferBytes)
{
    if (bufferBytes == 0) return {};
    std::string v = cachedDocument(path)->value(section, key, fallback);
    std::size_t nul = v.find('\0');
    if (nul != std::string::npos) v.resize(nul);
    return std::string(text::cutBytes(v, bufferBytes - 1));
}

std::int32_t leadingInt(std::string_view v)
{
    v = trim(v);
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    long long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > static_cast<long long>(INT32_MAX) + 1) break;
    }
    if (negative) n = -n;
    if (n > INT32_MAX) n = INT32_MAX;
    if (n < INT32_MIN) n = INT32_MIN;
    return static_cast<std::int32_t>(n);
}

std::int32_t readInt(const std::string& path, std::string_view section, std::string_view key, std::int32_t fallback)
{
    const std::shared_ptr<const Document> doc = cachedDocument(path);
    if (!doc->hasValue(section, key)) return fallback;
    std::string v = doc->value(section, key);
    if (trim(v).empty()) return fallback;
    return leadingInt(v);
}

bool writeString(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
                 Flush flush)
{
    return editFile(
        path,
        [&](Document& d) {
            return d.holds(section, key, value) ? Edited::Unchanged : changedOrRefused(d.set(section, key, value));
        },
        flush);
}

std::uint64_t commitCount()
{
    return g_commits.load();
}

bool writeStrings(const std::string& path, const std::vector<KeyWrite>& writes)
{
    return editFile(path, [&](Document& d) {
        // Every key is set in the parsed copy before anything is written, so
        // a refused value leaves the file as it was.
        Edited edited = Edited::Unchanged;
        for (const KeyWrite& w : writes) {
            if (d.holds(w.section, w.key, w.value)) continue;
            if (!d.set(w.section, w.key, w.value)) return Edited::Refused;
            edited = Edited::Changed;
        }
        return edited;
    });
}

bool update(const std::string& path, std::string_view section, const std::vector<std::string>& keys,
            const SectionUpdate& fn)
{
    return editFile(path, [&](Document& d) {
        Values now;
        now.reserve(keys.size());
        for (const std::string& key : keys)
            now.push_back(d.hasValue(section, key) ? std::optional<std::string>(d.value(section, key)) : std::nullopt);
        const std::optional<Values> next = fn(now);
        if (!next) return Edited::Unchanged;
        if (next->size() != keys.size()) return Edited::Refused;
        // Every key is set in the parsed copy before anything is written, so
        // a refused value leaves the file as it was.
        Edited edited = Edited::Unchanged;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::optional<std::string>& value = (*next)[i];
            if (!value || (now[i] && *now[i] == *value)) continue;
            if (!d.set(section, keys[i], *value)) return Edited::Refused;
            edited = Edited::Changed;
        }
        return edited;
    });
}

bool update(const std::string& path, std::string_view section, std::string_view key, const Update& fn)
{
    return update(path, section, {std::string(key)}, [&](const Values& now) -> std::optional<Values> {
        std::optional<std::string> next = fn(now.front());
        if (!next) return std::nullopt;
        return Values{std::move(next)};
    });
}

bool deleteKey(const std::string& path, std::string_view section, std::string_view key)
{
    return editFile(path, [&](Document& d) { return changedOrRefused(d.removeKey(section, key)); });
}

bool deleteSection(const std::string& path, std::string_view section)
{
    return editFile(path, [&](Document& d) { return changedOrRefused(d.removeSection(section)); });
}

}  // namespace platform::ini
