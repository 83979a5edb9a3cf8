#include "platform/spool/spool.h"

#include <cups/cups.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform::spool {
namespace {

constexpr int kConnectMs = 10000;
constexpr std::size_t kBlock = 16384;
constexpr int kBusyPollMs = 100, kBusyWaitMs = 120000;

JobSent& observer()
{
    static JobSent sent = nullptr;
    return sent;
}

// The destinations of the server, freed with the list.
class DestList {
public:
    DestList() : count_(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_)) {}
    ~DestList() { cupsFreeDests(count_, dests_); }
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;
    cups_dest_t* begin() const { return dests_; }
    cups_dest_t* end() const { return dests_ + count_; }
    cups_dest_t* find(const std::string& name) const
    {
        return cupsGetDest(name.empty() ? nullptr : name.c_str(), nullptr, count_, dests_);
    }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

std::string option(const cups_dest_t& d, const char* name)
{
    const char* value = cupsGetOption(name, d.num_options, d.options);
    return value ? value : "";
}

Queue queueOf(const cups_dest_t& d)
{
    return {d.name ? d.name : "", option(d, "printer-info"), d.is_default != 0};
}

bool isAddress(const std::string& name)
{
    return name.rfind("ipp://", 0) == 0 || name.rfind("ipps://", 0) == 0;
}

std::string lastError(const char* what)
{
    const char* why = cupsLastErrorString();
    return std::string(what) + ": " + (why && *why ? why : "no answer");
}

}  // namespace

std::vector<Queue> listQueues()
{
    std::vector<Queue> out;
    const DestList dests;
    for (const cups_dest_t& d : dests)
        if (!d.instance) out.push_back(queueOf(d));
    return out;
}

std::optional<Queue> defaultQueue()
{
    const DestList dests;
    if (const cups_dest_t* d = dests.find("")) return queueOf(*d);
    return std::nullopt;
}

struct Printer::Held {
    cups_dest_t* dest = nullptr;  // our own copy
    http_t* http = nullptr;
    cups_dinfo_t* info = nullptr;
    std::string name, description;
    std::string uri, resource;  // where a job goes
    bool broken = false;        // a request was cut off: connect anew
    Capabilities caps;
    ~Held()
    {
        if (info) cupsFreeDestInfo(info);
        if (http) httpClose(http);
        if (dest) cupsFreeDests(1, dest);
    }
};

namespace {

// The printer's address for a job and the resource its requests go to, as
// libcups finds them for its own job requests: the address the printer
// gives, else the device's (a printer reached by its address) or the
// server's queue of that name.
bool jobAddress(Printer::Held& h, bool byAddress)
{
    h.uri = option(*h.dest, "printer-uri-supported");
    if (h.uri.empty() && byAddress) h.uri = option(*h.dest, "device-uri");
    if (h.uri.empty()) h.uri = "ipp://localhost/printers/" + h.name;
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (h.uri.empty() || httpSeparateURI(HTTP_URI_CODING_ALL, h.uri.c_str(), scheme, sizeof scheme, user, sizeof user,
                                         host, sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return false;
    h.resource = resource;
    return true;
}

void readCapabilities(Printer::Held& h)
{
    if (ipp_attribute_t* copies = cupsFindDestSupported(h.http, h.dest, h.info, CUPS_COPIES)) {
        int upper = 1;
        if (ippGetValueTag(copies) == IPP_TAG_RANGE) ippGetRange(copies, 0, &upper);
        h.caps.mostCopies = std::max(upper, 1);
    }
    cups_size_t size{};
    if (cupsGetDestMediaDefault(h.http, h.dest, h.info, 0, &size)) {
        h.caps.margins = {size.left, size.right, size.top, size.bottom};
        h.caps.mediaWidth = size.width;
        h.caps.mediaLength = size.length;
    }
    if (ipp_attribute_t* res = cupsFindDestDefault(h.http, h.dest, h.info, "printer-resolution")) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = ippGetResolution(res, 0, &y, &units);
        const int dpi = std::min(x, y);
        h.caps.dotsPerInch = units == IPP_RES_PER_CM ? dpi * 254 / 100 : dpi;
    }
    h.caps.takesPdf = cupsCheckDestSupported(h.http, h.dest, h.info, "document-format", CUPS_FORMAT_PDF) != 0;
}

}  // namespace

Printer::Printer(std::unique_ptr<Held> held) : held_(std::move(held)) {}
Printer::~Printer() = default;

std::unique_ptr<Printer> Printer::open(const std::string& name, std::string* error)
{
    auto h = std::make_unique<Held>();
    if (isAddress(name)) {
        cups_dest_t* found = cupsGetDestWithURI(nullptr, name.c_str());
        if (found) cupsCopyDest(found, 0, &h->dest);
        if (found) cupsFreeDests(1, found);
    } else {
        const DestList dests;
        if (cups_dest_t* found = dests.find(name)) cupsCopyDest(found, 0, &h->dest);
    }
    if (!h->dest) {
        if (error) *error = name.empty() ? "no default printer is set up" : "no printer \"" + name + "\" is set up";
        return nullptr;
    }
    h->name = h->dest->name ? h->dest->name : name;
    h->description = option(*h->dest, "printer-info");
    char resource[1024];
    // A printer reached by its address is its own server; a queue is the
    // business of the CUPS server libcups is set up for, whatever address
    // the server gives its queues.
    if (isAddress(name))
        h->http = cupsConnectDest(h->dest, CUPS_DEST_FLAGS_DEVICE, kConnectMs, nullptr, resource, sizeof resource,
                                  nullptr, nullptr);
    else
        h->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
    if (h->http) h->info = cupsCopyDestInfo(h->http, h->dest);
    if (!h->info || !jobAddress(*h, isAddress(name))) {
        if (error) *error = lastError(("printer \"" + h->name + "\" does not answer").c_str());
        return nullptr;
    }
    readCapabilities(*h);
    return std::unique_ptr<Printer>(new Printer(std::move(h)));
}

const std::string& Printer::name() const
{
    return held_->name;
}
const std::string& Printer::info() const
{
    return held_->description;
}
const Capabilities& Printer::capabilities() const
{
    return held_->caps;
}

namespace {

// One value of an attribute as a job option names it; empty for the kinds
// no option takes as text (ranges, collections, resolutions).
std::string valueText(ipp_attribute_t* a, int i)
{
    switch (ippGetValueTag(a)) {
        case IPP_TAG_INTEGER:
        case IPP_TAG_ENUM:
            return std::to_string(ippGetInteger(a, i));
        case IPP_TAG_KEYWORD:
        case IPP_TAG_NAME:
        case IPP_TAG_TEXT:
        case IPP_TAG_STRING:
        case IPP_TAG_MIMETYPE: {
            const char* text = ippGetString(a, i, nullptr);
            return text ? text : "";
        }
        default:
            return {};
    }
}

}  // namespace

std::vector<std::string> Printer::supportedValues(const std::string& option) const
{
    std::vector<std::string> out;
    Held& h = *held_;
    ipp_attribute_t* a = cupsFindDestSupported(h.http, h.dest, h.info, option.c_str());
    for (int i = 0, n = a ? ippGetCount(a) : 0; i < n; ++i)
        if (std::string v = valueText(a, i); !v.empty() && std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(std::move(v));
    return out;
}

std::string Printer::defaultValue(const std::string& option) const
{
    Held& h = *held_;
    ipp_attribute_t* a = cupsFindDestDefault(h.http, h.dest, h.info, option.c_str());
    return a && ippGetCount(a) > 0 ? valueText(a, 0) : std::string();
}

namespace {

// The user's lpoptions file: one line per queue, "Dest name options" (or
// "Default name options" for the user's default queue).
std::optional<std::filesystem::path> userOptionsFile()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::nullopt;
    return std::filesystem::path(home) / ".cups" / "lpoptions";
}

struct OptionsLine {
    std::string keyword, queue, options;  // options as the file has them
};

std::optional<OptionsLine> parseLine(const std::string& line)
{
    std::istringstream words(line);
    OptionsLine l;
    if (!(words >> l.keyword >> l.queue)) return std::nullopt;
    std::string lower = l.keyword;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "dest" && lower != "default") return std::nullopt;
    std::getline(words, l.options);
    return l;
}

std::vector<std::string> readLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A value quoted as libcups reads it back when it holds a space or quote.
std::string optionText(const OptionList& options)
{
    std::string out;
    for (const auto& [name, value] : options) {
        out += ' ' + name + '=';
        if (value.find_first_of(" \t\"'\\") == std::string::npos) {
            out += value;
            continue;
        }
        out += '"';
        for (char c : value) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out;
}

// What one line can hold: a queue or option name without blanks, quotes or
// control characters, a value without control characters. A name from a
// printer's own answer that breaks this would otherwise write lines of its
// choosing (another default queue) into the file.
bool fitsOneLine(const std::string& queue, const OptionList& options)
{
    const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    const auto plainName = [&](const std::string& name) {
        return !name.empty() && std::none_of(name.begin(), name.end(), [&](unsigned char c) {
            return control(c) || c == ' ' || c == '"' || c == '\'' || c == '\\' || c == '=';
        });
    };
    if (!plainName(queue)) return false;
    for (const auto& [name, value] : options)
        if (!plainName(name) || std::any_of(value.begin(), value.end(), control)) return false;
    return true;
}

}  // namespace

OptionList userOptions(const std::string& queue)
{
    OptionList out;
    const auto file = userOptionsFile();
    if (!file || queue.empty()) return out;
    for (const std::string& line : readLines(*file)) {
        const auto l = parseLine(line);
        if (!l || l->queue != queue) continue;
        cups_option_t* options = nullptr;
        const int count = cupsParseOptions(l->options.c_str(), 0, &options);
        for (int i = 0; i < count; ++i) out.emplace_back(options[i].name, options[i].value);
        cupsFreeOptions(count, options);
    }
    return out;
}

bool saveUserOptions(const std::string& queue, const OptionList& options, std::string* error)
{
    const auto file = userOptionsFile();
    if (!file || queue.empty()) {
        if (error) *error = queue.empty() ? "no queue to keep the settings for" : "no home folder to keep settings in";
        return false;
    }
    if (!fitsOneLine(queue, options)) {
        if (error) *error = "the settings of \"" + queue + "\" cannot be kept: a name or value holds what no line may";
        return false;
    }
    std::vector<std::string> lines = readLines(*file);
    std::string keyword = "Dest";
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        const auto l = parseLine(line);
        if (l && l->queue == queue) {
            keyword = l->keyword;  // a default queue stays the user's default
            continue;
        }
        kept.push_back(line);
    }
    kept.push_back(keyword + " " + queue + optionText(options));
    std::error_code ec;
    std::filesystem::create_directories(file->parent_path(), ec);
    // Written aside and moved over, so that a reader never sees half a file.
    const std::filesystem::path aside = file->string() + ".new";
    {
        std::ofstream out(aside, std::ios::trunc);
        for (const std::string& line : kept) out << line << '\n';
        out.flush();
        if (!out) {
            if (error) *error = "the settings cannot be written to " + aside.string();
            std::filesystem::remove(aside, ec);
            return false;
        }
    }
    std::filesystem::rename(aside, *file, ec);
    if (ec) {
        if (error) *error = "the settings cannot be written to " + file->string() + ": " + ec.message();
        std::filesystem::remove(aside, ec);
        return false;
    }
    return true;
}

namespace {

class Options {
public:
    ~Options() { cupsFreeOptions(count_, options_); }
    void add(const char* name, const std::string& value)
    {
        count_ = cupsAddOption(name, value.c_str(), count_, &options_);
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

void addJobOptions(Options& o, const JobOptions& job)
{
    // The job's own paper replaces a paper of the further options whichever
    // way each names it.
    const bool ownPaper = !job.mediaName.empty() || (job.mediaWidth > 0 && job.mediaLength > 0);
    for (const auto& [name, value] : job.more)
        if (!ownPaper || (name != CUPS_MEDIA && name != "media-col")) o.add(name.c_str(), value);
    o.add(CUPS_COPIES, std::to_string(std::max(job.copies, 1)));
    if (!job.mediaName.empty())
        o.add(CUPS_MEDIA, job.mediaName);
    else if (job.mediaWidth > 0 && job.mediaLength > 0)
        o.add("media-col", "{media-size={x-dimension=" + std::to_string(job.mediaWidth) +
                               " y-dimension=" + std::to_string(job.mediaLength) + "}}");
    if (job.orientation != Orientation::AsIs)
        o.add(CUPS_ORIENTATION,
              job.orientation == Orientation::Landscape ? CUPS_ORIENTATION_LANDSCAPE : CUPS_ORIENTATION_PORTRAIT);
}

// The document's bytes onto the open request; false on a failed write, a
// file that cannot be read or a stop.
bool sendFile(http_t* http, const std::string& path, StopAsked stop, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "the document " + path + " cannot be read: " + std::strerror(errno);
        return false;
    }
    char buffer[kBlock];
    bool ok = true;
    for (ssize_t n; ok && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            *error = "the document " + path + " cannot be read: " + std::strerror(errno);
            ok = false;
        } else if (stop && stop()) {
            *error = "the job was stopped";
            ok = false;
        } else if (cupsWriteRequestData(http, buffer, std::size_t(n)) != HTTP_STATUS_CONTINUE) {
            *error = lastError("the printer stopped taking the document");
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

namespace {

// One Print-Job request that carries the document: the printer has no job
// before it has the whole document, so a process killed while it sends
// leaves none behind. The job's number, or 0 with the reason; busy says the
// printer took nothing because another job is printing.
int printJob(Printer::Held& h, const std::string& path, const JobOptions& job, const Options& options, StopAsked stop,
             bool* busy, std::string* why)
{
    *busy = false;
    if (h.broken && httpReconnect2(h.http, kConnectMs, nullptr) != 0) {
        *why = lastError(("printer \"" + h.name + "\" refused the job").c_str());
        return 0;
    }
    h.broken = false;
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, h.uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (!job.title.empty()) {
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.title.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, job.title.c_str());
    }
    if (!job.format.empty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, job.format.c_str());
    cupsEncodeOptions2(request, options.count(), options.options(), IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, options.count(), options.options(), IPP_TAG_JOB);
    const bool started =
        cupsSendRequest(h.http, request, h.resource.c_str(), CUPS_LENGTH_VARIABLE) == HTTP_STATUS_CONTINUE;
    ippDelete(request);
    if (!started) {
        *why = lastError(("printer \"" + h.name + "\" refused the job").c_str());
        h.broken = true;
        return 0;
    }
    if (!sendFile(h.http, path, stop, why)) {
        // Never ended as a request, so that no printer takes a cut
        // document for a whole one.
        httpShutdown(h.http);
        h.broken = true;
        return 0;
    }
    ipp_t* response = cupsGetResponse(h.http, h.resource.c_str());
    const ipp_status_t status = cupsLastError();
    ipp_attribute_t* number = response ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int id = number ? ippGetInteger(number, 0) : 0;
    ippDelete(response);
    // (Service unavailable is a printer gone, not a busy one.)
    *busy = status == IPP_STATUS_ERROR_BUSY;
    if (status > IPP_STATUS_OK_CONFLICTING || id <= 0) {
        *why = lastError(("printer \"" + h.name + "\" refused the job").c_str());
        return 0;
    }
    return id;
}

}  // namespace

int Printer::print(const std::string& path, const JobOptions& job, StopAsked stop, std::string* error)
{
    std::string why;
    Held& h = *held_;
    Options options;
    addJobOptions(options, job);
    int id = 0;
    // A printer without a queue takes one job at a time and says it is busy
    // meanwhile: the job waits its turn, for a while.
    for (int waited = 0;; waited += kBusyPollMs) {
        bool busy = false;
        id = printJob(h, path, job, options, stop, &busy, &why);
        if (!busy || waited >= kBusyWaitMs || (stop && stop())) break;
        ::usleep(kBusyPollMs * 1000);
    }
    if (id <= 0) {
        if (error) *error = why;
        return 0;
    }
    if (observer()) observer()(id);
    return id;
}

void setJobSentObserver(JobSent sent)
{
    observer() = sent;
}

}  // namespace platform::spool
