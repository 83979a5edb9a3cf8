// One spooler document: the queue, the page context the host draws on
// (the drawing layer's PDF device on the label's paper) and the job's
// settings. Nothing reaches the queue before send: the document waits in a
// private temporary file, so a document given up leaves no job behind.
#pragma once

#include "page_setup.h"

#include "platform/gdi/gdi.h"
#include "platform/spool/spool.h"

#include <cstdint>
#include <memory>
#include <string>

namespace wincmn {

// Suite messages of the document's steps.
inline constexpr std::uint32_t kMsgNoContext = 40131, kMsgStartDocFailed = 30207, kMsgStartPageFailed = 30209,
                               kMsgEndPageFailed = 30210, kMsgEndDocFailed = 30211;

// The named queue, or the default one for an empty name; null when it
// cannot be reached (the reason goes to the trace log).
std::unique_ptr<platform::spool::Printer> openQueue(const std::string& name);

struct DocumentRequest {
    std::string title;
    std::uint16_t copies = 1;
    std::uint16_t density = kUnmeasuredDensity;  // dots per 10 mm the host draws at
    bool setLabelSize = false;                   // [PRINTER DATA] SetLabelSize
};

class Document {
public:
    // The document on the format's queue, or null with the message that
    // says why (no queue: 40131; no page context: 30207).
    static std::unique_ptr<Document> make(const FormatFields& format, const DocumentRequest& request,
                                          std::uint32_t* failure);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    platform::gdi::HDC dc() const { return dc_; }
    const platform::spool::JobOptions& options() const { return options_; }
    const std::string& queue() const { return printer_->name(); }
    // Further copies of the page last ended, kept as a repeat until it is
    // known whether the printer makes them: a document of that one page
    // asks the printer for them (when it can make that many), any other
    // gets them as pages.
    void repeatLastPage(int more) { repeats_ = more > 0 ? more : 0; }
    // The kept repeats as pages, before another page is drawn; false when
    // one could not be written.
    bool settleRepeats();
    // Ends the file and sends it as one job: false with the reason. A
    // document without a page sends nothing and succeeds.
    bool send(platform::spool::StopAsked stop, std::string* why);

private:
    Document() = default;
    std::unique_ptr<platform::spool::Printer> printer_;
    platform::gdi::HDC dc_ = nullptr;
    std::string file_;
    platform::spool::JobOptions options_;
    int repeats_ = 0;
};

}  // namespace wincmn
