// Printing through the system's spooler, CUPS: the queues a user may print
// to, what a queue can do, and documents sent to it as jobs.
//
// Queue names are those of the CUPS server that libcups is set up for
// (CUPS_SERVER, client.conf); a name that is an ipp:// or ipps:// address
// is a printer reached without a queue, as IPP Everywhere printers are.
#pragma once

#include "platform/export.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::spool {

struct Queue {
    std::string name;
    std::string info;  // what the queue calls its printer ("printer-info")
    bool isDefault = false;
};

// The server's queues; empty when there are none or no server answers.
WMS_EXPORT std::vector<Queue> listQueues();
// The user's default queue, nothing when there is none.
WMS_EXPORT std::optional<Queue> defaultQueue();

// Lengths in hundredths of a millimetre, as IPP gives them.
struct Margins {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
};

struct Capabilities {
    std::int32_t mostCopies = 1;  // upper end of copies-supported
    Margins margins;              // unprintable margins of its default media
    std::int32_t mediaWidth = 0;  // its default media, hundredths of mm
    std::int32_t mediaLength = 0;
    std::int32_t dotsPerInch = 0;  // printer-resolution-default; 0 unknown
    bool takesPdf = false;         // application/pdf among its formats
};

enum class Orientation : std::uint8_t { AsIs, Portrait, Landscape };

struct JobOptions {
    std::string title;
    std::int32_t copies = 1;
    // The paper: a standard size by its PWG name (iso_a4_210x297mm), or a
    // size of its own; neither keeps the printer's.
    std::string mediaName;
    std::int32_t mediaWidth = 0, mediaLength = 0;  // hundredths of mm
    Orientation orientation = Orientation::AsIs;
    std::string format = "application/pdf";
    // Further options (the user's own settings of the queue), sent first:
    // the members above win over an option of the same name here.
    std::vector<std::pair<std::string, std::string>> more = {};
};

// Options by name and value, as lpoptions keeps them.
using OptionList = std::vector<std::pair<std::string, std::string>>;

// Asked between the blocks of a document: true stops the job, which is
// then cancelled.
using StopAsked = bool (*)();

class WMS_EXPORT Printer {
public:
    // The named queue (empty: the default one) or printer address; null
    // with the reason in error when it cannot be reached.
    static std::unique_ptr<Printer> open(const std::string& name, std::string* error);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    const std::string& name() const;
    const std::string& info() const;
    const Capabilities& capabilities() const;
    // What the printer offers for a job option (media, print-quality, ...)
    // as the texts a job names them by; empty when it offers no choice.
    std::vector<std::string> supportedValues(const std::string& option) const;
    // The printer's own default of a job option; empty when it has none.
    std::string defaultValue(const std::string& option) const;

    // The file as one job; its id, or 0 with the reason in error. A job
    // that fails or is stopped part way is cancelled: nothing half sent
    // stays queued.
    int print(const std::string& path, const JobOptions& options, StopAsked stop, std::string* error);

    struct Held;

private:
    explicit Printer(std::unique_ptr<Held> held);
    std::unique_ptr<Held> held_;
};

// The options this user keeps for a queue in ~/.cups/lpoptions (the
// queue's own defaults, for every user, stay the server's business).
WMS_EXPORT OptionList userOptions(const std::string& queue);
// Replaces this user's options of the queue there, keeping every other
// line of the file; false with the reason when it cannot be written or
// there is no home folder.
WMS_EXPORT bool saveUserOptions(const std::string& queue, const OptionList& options, std::string* error);

// Tests follow a run of jobs: called after each job was sent whole.
using JobSent = void (*)(int jobId);
WMS_EXPORT void setJobSentObserver(JobSent observer);

}  // namespace platform::spool
