/*
 * Loads and saves a printer port's settings as text values, through read and write functions the
 * caller supplies. Both directions build their key names from the printer type and index, so a
 * value saved for one printer is found again only with the same pair. Loading puts defaults in
 * place first and lets each value that parses override them. The formats written by saveSettings
 * must stay readable by the Scanner calls in the read functions, so a change to one side needs the
 * same change on the other.
 */
#include "printengine/protocols/qkd/settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace printengine::protocols::qkd {

bool knownProtocol(std::uint16_t p)
{
    return p == protocol::Udp || p == protocol::Ecp || p == protocol::Lpt || p == protocol::Usb;
}

// Every type other than 16 gets the QKD3000 name, even those keyPrefix refuses. A protocol without
// a driver name here, Ecp among them, gives an empty string.
std::string QKD3K_GetDriverName(std::uint16_t printerType, std::uint16_t proto)
{
    const std::string model = printerType == 16 ? "QKD3100" : "QKD3000";
    switch (proto) {
        case protocol::Usb:
            return model + " Printer USB";
        case protocol::Lpt:
            return model + " Printer LPT";
        case protocol::Udp:
            return model + " Printer";
        default:
            return {};
    }
}

// An empty result marks a printer type without stored settings; loadSettings and saveSettings then
// return without touching anything.
std::optional<std::string> keyPrefix(std::uint16_t printerType)
{
    if (printerType == 14) return "QKD3000";
    if (printerType == 16) return "QKD3100";
    return std::nullopt;
}

// The index is padded to two digits: prefix "QKD3000", index 3 and suffix "UDP1" give
// "QKD3000_03_UDP1".
std::string keyName(std::string_view prefix, int printerIndex, std::string_view suffix)
{
    char index[16];
    std::snprintf(index, sizeof index, "%02d", printerIndex);
    return std::string(prefix) + "_" + index + "_" + std::string(suffix);
}

namespace {

// Reads numbers one after the other as a scanf of the key's format would:
// each number of the given base, optionally after white space and one
// separator; stops at the first that does not parse.
class Scanner {
public:
    // at_ points into text_, so text_ must be declared, and thus initialised, before it. A copied
    // Scanner would point into the other one's text, which is why copying is deleted.
    explicit Scanner(std::string text) : text_(std::move(text)), at_(text_.c_str()) {}
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;
    std::optional<unsigned long> next(int base, char separator = 0)
    {
        // The separator is expected only between numbers, not before the first. White space in
        // front of a number needs no code, because strtoul skips it.
        if (separator && started_) {
            while (std::isspace(static_cast<unsigned char>(*at_))) ++at_;
            if (*at_ != separator) return std::nullopt;
            ++at_;
        }
        started_ = true;
        char* end = nullptr;
        const unsigned long v = std::strtoul(at_, &end, base);
        // strtoul leaves end at the start when it finds no digits; this tells a missing number
        // from a real 0.
        if (end == at_) return std::nullopt;
        at_ = end;
        return v;
    }

private:
    std::string text_;
    const char* at_;
    bool started_ = false;
};

// The capacity counts a terminating NUL, so at most capacity - 1 characters remain. It must not be
// 0.
std::string cut(std::string text, std::size_t capacity)
{
    if (text.size() >= capacity) text.resize(capacity - 1);
    return text;
}

struct Keys {
    std::string prefix;
    int index;
    std::string operator()(std::string_view suffix) const { return keyName(prefix, index, suffix); }
};

// Each field has its default before its key is read, so a missing or short value keeps what it
// does not mention. subnetMask is the exception: without a third number in UDP2 it stays as the
// caller had it.
void readUdp(QkdPortSettings& s, const Keys& key, const ReadKey& read)
{
    s.printerPort = 3000;
    s.printerAddress = 0;
    Scanner udp1(read(key("UDP1")));
    if (auto v = udp1.next(16)) {
        s.printerPort = static_cast<std::uint16_t>(*v);
        if (auto a = udp1.next(16)) s.printerAddress = static_cast<std::uint32_t>(*a);
    }
    s.localPort = 15555;
    s.localAddress = 0;
    Scanner udp2(read(key("UDP2")));
    if (auto v = udp2.next(16)) {
        s.localPort = static_cast<std::uint16_t>(*v);
        if (auto a = udp2.next(16)) {
            s.localAddress = static_cast<std::uint32_t>(*a);
            if (auto m = udp2.next(16)) s.subnetMask = static_cast<std::uint32_t>(*m);
        }
    }
    s.receiveTimeout1 = s.receiveTimeout2 = 10000;
    s.udpOptions = 0;
    Scanner udp3(read(key("UDP3")));
    // Numbers are positional, so once one fails to parse the later ones are not tried.
    const auto t1 = udp3.next(16);
    const auto t2 = t1 ? udp3.next(16) : std::nullopt;
    const auto options = t2 ? udp3.next(16) : std::nullopt;
    // A stored timeout of 0 keeps the 10000 set above, while options of 0 are taken as they are.
    if (t1 && *t1) s.receiveTimeout1 = static_cast<std::uint32_t>(*t1);
    if (t2 && *t2) s.receiveTimeout2 = static_cast<std::uint32_t>(*t2);
    if (options) s.udpOptions = static_cast<std::uint32_t>(*options);
    s.identity = cut(read(key("UDP_ID")), kIdentityCapacity);
}

void readTimeouts(QkdPortSettings& s, const Keys& key, const ReadKey& read)
{
    s.timeouts = kDefaultTimeouts;
    Scanner scan(read(key("TIMEOUTS")));
    // Values are gathered before any is stored, so a short list cannot change half of the
    // timeouts. A 0 in a full list keeps that entry's default: "5, 0, 7, 8, 9" changes all but the
    // second.
    std::vector<unsigned long> values;
    while (values.size() < s.timeouts.size()) {
        const auto v = scan.next(10, ',');
        if (!v) return;  // fewer than five: the key is ignored as a whole
        values.push_back(*v);
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0) s.timeouts[i] = static_cast<std::uint16_t>(values[i]);
}

std::string orDefault(std::string text, const std::string& fallback)
{
    return text.empty() ? fallback : text;
}

}  // namespace

void loadSettings(QkdPortSettings& s, int printerIndex, std::uint16_t printerType, const ReadKey& read)
{
    const auto prefix = keyPrefix(printerType);
    if (!prefix) return;
    const Keys key{*prefix, printerIndex};
    // A missing or non-numeric value gives protocol 0. The number is stored without asking
    // knownProtocol.
    s.protocol = static_cast<std::uint16_t>(std::atoi(read(key("PROTO")).c_str()));
    readUdp(s, key, read);
    s.ecpPort = 888;
    if (auto v = Scanner(read(key("ECP"))).next(16)) s.ecpPort = static_cast<std::uint32_t>(*v);
    readTimeouts(s, key, read);
    s.usbPrinterName =
        cut(orDefault(read(key("USBPrinterName")), QKD3K_GetDriverName(printerType, protocol::Usb)), kNameCapacity);
    s.lptPrinterName =
        cut(orDefault(read(key("LPTPrinterName")), QKD3K_GetDriverName(printerType, protocol::Lpt)), kNameCapacity);
    s.lptMode = static_cast<std::uint32_t>(std::atoi(read(key("LPTMode")).c_str()));
}

void saveSettings(const QkdPortSettings& s, int printerIndex, std::uint16_t printerType, const WriteKey& write)
{
    const auto prefix = keyPrefix(printerType);
    if (!prefix) return;
    const Keys key{*prefix, printerIndex};
    char text[128];
    // All formatted values share the one buffer. This works because snprintf, as an argument, has
    // filled it before put copies it out. snprintf returns the length it wanted, hence the cap at
    // the buffer's size less the NUL; a negative length is an error and writes nothing.
    const auto put = [&](const char* suffix, int length) {
        if (length >= 0)
            write(key(suffix), std::string(text, std::min<std::size_t>(std::size_t(length), sizeof text - 1)));
    };
    put("PROTO", std::snprintf(text, sizeof text, "%i", s.protocol));
    put("UDP1",
        std::snprintf(text, sizeof text, "%04x %08lx", s.printerPort, static_cast<unsigned long>(s.printerAddress)));
    put("UDP2", std::snprintf(text, sizeof text, "%04x %08lx %08lx", s.localPort,
                              static_cast<unsigned long>(s.localAddress), static_cast<unsigned long>(s.subnetMask)));
    // Option bits outside udpopt::Stored are masked off and do not reach the stored settings.
    put("UDP3", std::snprintf(text, sizeof text, "%08lx %08lx %08lx", static_cast<unsigned long>(s.receiveTimeout1),
                              static_cast<unsigned long>(s.receiveTimeout2),
                              static_cast<unsigned long>(s.udpOptions & udpopt::Stored)));
    write(key("UDP_ID"), cut(s.identity, kIdentityCapacity));
    put("ECP", std::snprintf(text, sizeof text, "%04lx", static_cast<unsigned long>(s.ecpPort)));
    put("TIMEOUTS", std::snprintf(text, sizeof text, "%ld, %ld, %ld, %ld, %ld", long(s.timeouts[0]),
                                  long(s.timeouts[1]), long(s.timeouts[2]), long(s.timeouts[3]), long(s.timeouts[4])));
    write(key("USBPrinterName"), cut(s.usbPrinterName, kNameCapacity));
    write(key("LPTPrinterName"), cut(s.lptPrinterName, kNameCapacity));
    put("LPTMode", std::snprintf(text, sizeof text, "%d", static_cast<int>(s.lptMode)));
}

}  // namespace printengine::protocols::qkd
