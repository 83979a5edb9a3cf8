#include "platform/spool/spool.h"

#include <cups/cups.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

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
    Capabilities caps;
    ~Held()
    {
        if (info) cupsFreeDestInfo(info);
        if (http) httpClose(http);
        if (dest) cupsFreeDests(1, dest);
    }
};

namespace {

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
    if (!h->info) {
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

int Printer::print(const std::string& path, const JobOptions& job, StopAsked stop, std::string* error)
{
    std::string why;
    Held& h = *held_;
    Options options;
    addJobOptions(options, job);
    int id = 0;
    ipp_status_t created = IPP_STATUS_OK;
    // A printer without a queue takes one job at a time and says it is busy
    // meanwhile: the job waits its turn, for a while.
    for (int waited = 0;; waited += kBusyPollMs) {
        created = cupsCreateDestJob(h.http, h.dest, h.info, &id, job.title.c_str(), options.count(), options.options());
        // (Service unavailable is a printer gone, not a busy one.)
        if (created != IPP_STATUS_ERROR_BUSY || waited >= kBusyWaitMs || (stop && stop())) break;
        ::usleep(kBusyPollMs * 1000);
    }
    if (created > IPP_STATUS_OK_CONFLICTING || id <= 0) {
        if (error) *error = lastError(("printer \"" + h.name + "\" refused the job").c_str());
        return 0;
    }
    bool sent = cupsStartDestDocument(h.http, h.dest, h.info, id, job.title.c_str(), job.format.c_str(), 0, nullptr,
                                      1) == HTTP_STATUS_CONTINUE;
    if (!sent) why = lastError("the printer did not take the document");
    if (sent) sent = sendFile(h.http, path, stop, &why);
    // The request ends either way; only a whole document counts as sent.
    const ipp_status_t finished = cupsFinishDestDocument(h.http, h.dest, h.info);
    if (sent && finished > IPP_STATUS_OK_CONFLICTING) {
        sent = false;
        why = lastError("the printer did not take the document");
    }
    if (!sent) {
        cupsCancelDestJob(h.http, h.dest, id);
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
