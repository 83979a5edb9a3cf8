#include "port.h"

#include "common/yvlib.h"

#include <array>

namespace rz74 {

Port& port(int index)
{
    static std::array<Port, plugins::kPortCount> ports = [] {
        std::array<Port, plugins::kPortCount> p;
        for (int i = 0; i < plugins::kPortCount; ++i) {
            p[static_cast<std::size_t>(i)].index = i;
            p[static_cast<std::size_t>(i)].settings = proto::RzDefaultPortSettings(thisBuild().head);
            p[static_cast<std::size_t>(i)].transport =
                thisBuild().usb() ? makeUsbTransport() : makeLanTransport(thisBuild().lan);
        }
        return p;
    }();
    return ports[static_cast<std::size_t>(index)];
}

LinkResult loadSettings(Port& p)
{
    const Build& b = thisBuild();
    const std::string file = iniFile();
    const bool tcp = GetPrivateProfileInt("System Data", "USETCP", 1, file.c_str()) != 0;
    p.bandTransfer = GetPrivateProfileInt("System Data", "BUFUN", 1, file.c_str()) != 0;
    const std::string text = readKey(portKey("RZ%02d", p.index), "");
    const proto::ReadSettings r =
        proto::readSettings(b.head, text, readKey(portKey("CUTDIST%02d", p.index), "1#220#415"));
    if (r.state == proto::TextState::Damaged) {
        OutputDebugStringEx("[%d] settings damaged (%s), factory defaults used\r\n", p.index, r.why.c_str());
        LogFnV("ER", "%s %s: %s", b.section, portKey("RZ%02d", p.index).c_str(), r.why.c_str());
    }
    p.settings = r.settings;
    Target t;
    t.address = p.settings.address;
    t.udp = !tcp;
    if (b.usb()) {
        p.usbSerial = GetPrivateProfileInt(b.section, portKey("USBPORT%02d", p.index).c_str(), 1, file.c_str());
        t.usbSerial = p.usbSerial;
    }
    p.transport->retarget(t);
    if (b.usb()) return p.usbSerial > 0 ? LinkResult{} : LinkResult{60418, plugins::kNoError};
    return t.address != 0 ? LinkResult{} : LinkResult{plugins::kErrorNoAddress, plugins::kNoError};
}

void saveSettings(Port& p)
{
    const Build& b = thisBuild();
    p.settings.setParam(b.head, 75, 0);
    p.settings.setParam(b.head, 80, 0);
    writeKey(portKey("RZ%02d", p.index), proto::settingsText(b.head, p.settings));
    writeKey(portKey("CUTDIST%02d", p.index), proto::cutterText(p.settings.cutter));
    if (b.usb()) writeKey(portKey("USBPORT%02d", p.index), std::to_string(p.usbSerial));
}

}  // namespace rz74
