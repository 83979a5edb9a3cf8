// The terminals' set-up: the settings of one kind of work with the names
// and widths of the fields sent for it (0050), the captions of the
// configurable fields (0053), and the time (0091).
#include "commands.h"

#include "terminalserver/readers.h"
#include "terminalserver/replies.h"

#include <platform/ini.h>

#include <array>

namespace terminalserver {

namespace {

// 0050's request: the list kind at 14, one digit (anything else reads 0).
constexpr RequestField kListKind{14, 1};

// Which side's switches a list kind shows, and which of them.
enum class Side { None, GoodsIn, GoodsOut };
struct ListKind {
    int kind;  // and the number of its send-field list
    Side side;
    bool stockDisplay, restLabel;
};
// 1 SENDOIN, 2 SENDEIN, 3 SENDOOUT, 4 SENDEOUT, 5 SENDOCHK, 6 SENDECHK;
// any other kind shows none of the switches and no field names.
constexpr std::array<ListKind, 6> kListKinds{{
    {1, Side::GoodsIn, true, false},
    {2, Side::GoodsIn, false, false},
    {3, Side::GoodsOut, true, true},
    {4, Side::GoodsOut, false, true},
    {5, Side::None, false, false},
    {6, Side::None, false, false},
}};
constexpr ListKind kOtherKind{0, Side::None, false, false};

const ListKind& listKindOf(int kind)
{
    for (const ListKind& k : kListKinds)
        if (k.kind == kind) return k;
    return kOtherKind;
}

// The KSB.ini keys of a side's switches, read at every request: the
// office's settings screen changes them while the server runs.
struct SideKeys {
    const char *section, *check, *label, *stockDisplay;
};
constexpr SideKeys kInKeys{"INSHOWSET", "RUHE", "INLABEL", "INSTOCKDIS"};
constexpr SideKeys kOutKeys{"OUTSHOWSET", "CHUHE", "OUTLABEL", "OUTSTOCKDIS"};

std::int64_t setting(const CommandContext& c, const char* section, const char* key)
{
    return c.data.settingsFile.empty() ? 0 : platform::ini::readInt(c.data.settingsFile, section, key, 0);
}

TerminalSettings settingsFor(CommandContext& c, const ListKind& k)
{
    TerminalSettings s;
    ReadTerminalSysConfig(c, s);
    s.omg = c.data.omg;
    if (!c.data.settingsFile.empty())
        s.verflag = platform::ini::readString(c.data.settingsFile, "SYSTEM", "VERFLAG", "STD", 5);
    if (k.side == Side::None) return s;
    const SideKeys& keys = k.side == Side::GoodsIn ? kInKeys : kOutKeys;
    s.ruhe = setting(c, keys.section, keys.check);
    // 2 prints the labels through trigger files, not on the terminal.
    s.label = setting(c, keys.section, keys.label) == 1 ? 1 : 0;
    if (k.stockDisplay) s.stockDisplay = setting(c, keys.section, keys.stockDisplay);
    if (k.restLabel) s.restLabel = setting(c, "OUTSHOWSET", "RESTLABEL");
    return s;
}

}  // namespace

void HandleTimeRequest(CommandContext& c)
{
    BuildTimeReply(c.reply, c.now);
}

// A terminal that is not configured gets the dispatcher's NoDataReply 120.
void HandleSettingsRequest(CommandContext& c)
{
    if (!c.slot) return LogCommandError(c, "システム設定受信、HT機械号設定エラー");
    const int kind = int(FieldNumber(c.request, kListKind));
    BuildSettingsReply(c.reply, settingsFor(c, listKindOf(kind)), kind);
    AppendSendFieldNames(c.reply, kind, c.data.sendLists);
}

void HandleSettingNamesRequest(CommandContext& c)
{
    if (!c.slot) return LogCommandError(c, "設定名称要求受信、HT機械号設定エラー");
    BuildSettingNamesReply(c.reply, c.data.captions);
}

}  // namespace terminalserver
