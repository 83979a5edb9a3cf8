// One port of the RZ53RSE V2 build: the address, the 136 parameter
// characters and the two position adjustments as last loaded, its TCP
// link, and what a job keeps between the host's calls.
#pragma once

#include "build.h"
#include "settings_file.h"
#include "transport.h"

#include "printengine/protocols/rz53/codes.h"
#include "printengine/protocols/rz53/params.h"
#include "printengine/protocols/rz53/status.h"
#include "printengine/protocols/rz74/frame.h"
#include "printengine/records.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace rz53 {

namespace proto = printengine::protocols::rz53;
namespace family = printengine::protocols::rz74;
using plugins::LinkResult;
using rz74::Transport;
using rz74::Which;
using Clock = std::chrono::steady_clock;

enum class JobKind { None = 0, Print = 1, Feed = 2 };

struct Port {
    int index = 0;
    std::uint32_t address = 0;  // IPv4, host order
    proto::Rz53Settings settings = proto::RzDefaultPortSettings();
    std::unique_ptr<Transport> transport;
    JobKind jobKind = JobKind::None;
    long remaining = 0;
    Clock::time_point lastReport{};
    proto::StatusBlock status;
    int rank = 0;  // head resistance, from the status at the printer's start
    // The test-print dialog keeps the status connection open between polls.
    bool keepStatusOpen = false;
};

Port& port(int index);

// "RZ%02d" of the build's section: 60400 when it holds no address. A
// damaged value loads the factory defaults and is logged.
LinkResult loadSettings(Port& p);
void saveSettings(Port& p);

// A request with the model header on a connection, its reply answered;
// the connection is closed afterwards unless keepOpen.
struct Reply {
    int length = 0;
    std::string frame;
    LinkResult result;
    bool ok() const { return length > 0 && result.ok(); }
    char at(std::size_t offset) const { return offset < frame.size() ? frame[offset] : '\0'; }
    long number(std::size_t offset, std::size_t width) const { return family::field(frame, offset, width); }
};
Reply send(Port& p, proto::Code code, std::string_view fields, Which which = Which::Command, bool keepOpen = false);
// The failure flag '1' at offset sets the error.
Reply sendChecked(Port& p, proto::Code code, std::string_view fields, std::size_t flagAt, std::uint32_t error,
                  Which which = Which::Command, bool keepOpen = false);

// STS on the command connection, which is closed afterwards in every
// case: the status block, or 60310 (failure flag), 60678 (another model,
// after a warning naming it).
LinkResult RzGetStatus(Port& p);

// Printing on a port.
LinkResult printLabel(Port& p, std::uint32_t copies, void* bitmap, const YvPrJobInfo& job);
LinkResult feedLabel(Port& p, const YvPrJobInfo& job);
bool stopPrint(Port& p);
int printFinished(Port& p, std::uint32_t mode, std::int32_t& remaining, LinkResult& result);

// The printer settings dialog and the service dialogs behind it
// (YvPrPrinterSetup): 0 without an open format, else 1.
std::int32_t printerSetup(void* owner, int index, YvPrJobInfo* job);
// The wait-until-finished dialog of a job on the port (YvPrWaitJobEnd).
int waitJobEnd(Port* p, void* owner);
// The host's print-condition dialog (YvPrCondDlgCB).
std::int32_t conditionCallback(void* dialog, std::uint32_t message, std::uint32_t wparam, void* record);

}  // namespace rz53
