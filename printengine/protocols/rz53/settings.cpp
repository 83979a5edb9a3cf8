/*
 * Writes a port's address, parameters and adjustments as one text split by '#', and reads it back.
 * Reading starts from the factory defaults and replaces them part by part; a failing part puts
 * them all back. Both directions walk paramFields in order, so a change to the field table changes
 * the stored text.
 */
#include "printengine/protocols/rz53/settings.h"

#include "printengine/protocols/rz74/frame.h"

#include <cstdio>

namespace printengine::protocols::rz53 {
namespace {

constexpr int kFixedField = 26, kReservedField = 48;

}  // namespace

std::string settingsText(std::uint32_t address, const Rz53Settings& s)
{
    Rz53Settings written = s;
    written.setParam(kReservedField, 0);
    char head[16];
    std::snprintf(head, sizeof head, "%08X#", address);
    std::string out = head;
    for (const ParamField& f : paramFields()) out += written.param(f.number) + "#";
    return out + rz74::digits(s.x, 3) + "#" + rz74::digits(s.y, 3);
}

ReadSettings readSettings(std::string_view text)
{
    ReadSettings r{.address = rz74::hexAddress(text).value_or(0),
                   .settings = RzDefaultPortSettings(),
                   .state = TextState::Read,
                   .why = {}};
    if (text.size() <= 8) {
        r.state = TextState::Short;
        return r;
    }
    // Resets the settings because earlier parts may already be in place; the address read at the
    // start stays.
    const auto damaged = [&](std::string why) {
        r.settings = RzDefaultPortSettings();
        r.state = TextState::Damaged;
        r.why = std::move(why);
        return r;
    };
    const std::vector<std::string_view> parts = rz74::splitFields(text);
    // 1 + 50 + 2 = 53 parts. The exact count also keeps the indexing below within the list.
    const std::size_t expected = 1 + paramFields().size() + 2;
    if (parts.size() != expected)
        return damaged("the text has " + std::to_string(parts.size()) + " parts, not " + std::to_string(expected));
    if (parts[0].size() != 8 || !rz74::hexAddress(parts[0])) return damaged("the address is not eight hex digits");
    std::size_t i = 1;
    for (const ParamField& f : paramFields()) {
        const std::string_view v = parts[i++];
        // No value lies between the bounds 1 and 0, yet 1234 passes for parameter 40: here they
        // set no range, and only the form is checked.
        if (!rz74::fits(v, f.width, 1, 0, f.isSigned))
            return damaged("parameter " + std::to_string(f.number) + " (\"" + std::string(v) + "\")");
        r.settings.params.replace(std::size_t(paramPosition(f.number)), std::size_t(f.width), v);
    }
    const std::string_view x = parts[i], y = parts[i + 1];
    if (!rz74::fits(x, 3, -kPositionLimit, kPositionLimit, true)) return damaged("the X adjustment");
    if (!rz74::fits(y, 3, -kPositionLimit, kPositionLimit, true)) return damaged("the Y adjustment");
    r.settings.x = int(rz74::field(x, 0, 3));
    r.settings.y = int(rz74::field(y, 0, 3));
    // Comes last to override the stored value, which still had to be well formed.
    r.settings.setParam(kFixedField, 50);
    return r;
}

}  // namespace printengine::protocols::rz53
