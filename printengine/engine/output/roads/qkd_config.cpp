// The configuration record's exchange with the printer: read with "PS"
// and written back with "PS", its 16-bit fields big-endian on the wire.
#include "common/yvlib.h"
#include "qkd.h"

namespace printengine {
namespace proto = protocols::qkd;

std::int16_t QKD3000_LoadConfig(QkdContext* c, proto::QkdConfigRec* rec)
{
    c = c ? c : QKD3K_GetDefaultContext();
    std::array<std::uint8_t, proto::kConfigReply> data{};
    // The control read clears the message, makes sure the socket exists and
    // refuses a status reply with its message.
    const std::int16_t got = QKD3K_ControlRead(c, proto::cmd::Config, {}, data);
    if (got < 0) return -1;
    if (rec) proto::configFromWire(*rec, std::span(data).first(std::size_t(got)));
    LogFnV("IF", "[QKD3000][LoadConfig] %i bytes.", int(got));
    return 0;
}

std::int16_t QKD3000_SendConfig(QkdContext* c, const proto::QkdConfigRec& rec)
{
    c = c ? c : QKD3K_GetDefaultContext();
    c->message = 0;
    c->systemError = 0;
    const auto wire = proto::configToWire(rec);
    return QKD3K_ControlWrite(c, proto::cmd::Config, wire) < 0 || c->message ? -1 : 0;
}

}  // namespace printengine
