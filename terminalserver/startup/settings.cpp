#include "terminalserver/settings.h"

#include "terminalserver/send_fields.h"

#include "platform/ini.h"
#include "platform/text.h"

#include <cstdio>
#include <filesystem>

namespace terminalserver {

namespace {

namespace ini = platform::ini;

// [MEMOSET] keys in the order of the captions; a numbered memo caption
// names its base and number.
struct CaptionKey {
    const char* key;
    int number = 0;
};
constexpr std::array<CaptionKey, kCaptions> kCaptionKeys{{
    {"ITEMCODE"},      {"ITEMTYPE"},      {"ITEMNAME"},      {"ORDERNO"},       {"GROUPNO"},      {"PERIOD"},
    {"TXT_DEST"},      {"TXT_LOTNO"},     {"TXT_SUP"},       {"ITEMMEMO", 1},   {"ITEMMEMO", 2},  {"ITEMMEMO", 3},
    {"ITEMMEMO", 4},   {"ITEMMEMO", 5},   {"INPUTMEMO", 1},  {"INPUTMEMO", 2},  {"INPUTMEMO", 3}, {"INPUTMEMO", 4},
    {"OUTPUTMEMO", 1}, {"OUTPUTMEMO", 2}, {"OUTPUTMEMO", 3}, {"OUTPUTMEMO", 4},
}};

// The key a caption is read under, as the office reads it: the installer
// and the office write the number first ("1INPUTMEMO"); a file that has
// the number after the word ("INPUTMEMO1") is read so where it does.
std::string captionKey(const std::string& file, const CaptionKey& k)
{
    if (k.number == 0) return k.key;
    const std::string after = k.key + std::to_string(k.number);
    return ini::cachedDocument(file)->hasValue("MEMOSET", after) ? after : std::to_string(k.number) + k.key;
}

// The file is CP932, as the installer and the office write it; the
// program holds its texts as UTF-8 and converts them for the terminals
// once, when a reply is built. Every text has a width of its own in the
// settings table, counted in CP932 bytes, and a character is never split.
std::string text(const std::string& file, const char* section, const char* key, std::string_view fallback,
                 std::size_t maxBytes)
{
    const std::string v = ini::readString(file, section, key, platform::text::cp932(fallback));
    return platform::text::utf8(platform::text::cutBytes(v, maxBytes));
}

int bounded(const std::string& file, const char* section, const char* key, int fallback, int low, int high,
            std::vector<SettingNotice>* notices)
{
    int v = ini::readInt(file, section, key, fallback);
    if (v >= low && v <= high) return v;
    if (notices)
        notices->push_back({std::string(section) + " " + key, std::to_string(v) + " is outside " + std::to_string(low) +
                                                                  "-" + std::to_string(high) + "; " +
                                                                  std::to_string(fallback) + " is used"});
    return fallback;
}

// The whole value, however long: a list cut inside an entry could name
// another address than the one written. An entry that is neither is said
// once at start, beside the server's other start-up lines.
constexpr const char* kNoNetworkText =
    "はアドレスでもネットワークでもありません: この項目は使わず、これで接続できる端末はありません";
std::optional<std::vector<AllowedNetwork>> allowList(const std::string& file, std::vector<SettingNotice>* notices)
{
    const std::string text = ini::cachedDocument(file)->value("FLOORLINK", "ALLOWFROM");
    if (text.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    AllowList list = ParseAllowList(text);
    if (notices)
        for (const std::string& bad : list.malformed)
            notices->push_back({"FLOORLINK ALLOWFROM", "「" + bad + "」" + kNoNetworkText});
    return std::move(list.networks);
}

}  // namespace

InstallPaths InstallPaths::fromProgramFolder(const std::filesystem::path& programFolder)
{
    std::filesystem::path folder = programFolder.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "…/Exe/" names Exe
    InstallPaths p;
    p.root = folder.parent_path().string();
    if (p.root.empty() || p.root.back() != '/') p.root += '/';
    p.ini = p.root + "Ini/";
    p.tmp = p.root + "Tmp/";
    p.exe = p.root + "Exe/";
    p.settingsFile = p.ini + "KSB.ini";
    p.odbcIni = p.ini + "odbc.ini";
    return p;
}

FloorlinkSettings readSettings(const std::string& f, std::vector<SettingNotice>* notices)
{
    FloorlinkSettings s;
    s.settingsFile = f;
    s.dsn = text(f, "DataSource", "DSN", s.dsn, 63);
    s.uid = text(f, "DataSource", "UID", s.uid, 31);
    s.pwd = text(f, "DataSource", "PWD", "", 31);
    s.orderHead = text(f, "HTINDEX", "ORDERHEAD", s.orderHead, 11);
    for (std::size_t n = 0; n < s.warehouseLists.size(); ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "TitleMachine%02zu", n + 1);
        s.warehouseLists[n] = text(f, "TitleMachine", key, s.warehouseLists[n], 1023);
    }
    for (std::size_t k = 0; k < kSendListKeys.size(); ++k)
        s.sendLists.kinds[k] = ParseSendFieldList(text(f, "TESSARYTING", kSendListKeys[k].data(), "", 1023));
    s.omg = ini::readInt(f, "OUTSHOWSET", "OMG", s.omg);
    // Quantities are held to six places: a larger precision cannot be honoured.
    s.numPrecision = bounded(f, "SYSTEM", "NUMPRECISION", 2, 0, kMaxNumPrecision, notices);
    s.operFlag = text(f, "TESSARYTING", "OPERFLAG", s.operFlag, 6);
    for (std::size_t i = 0; i < kCaptions; ++i)
        s.captions[i] = text(f, "MEMOSET", captionKey(f, kCaptionKeys[i]).c_str(), s.captions[i], 16);
    s.bindAddress = text(f, "FLOORLINK", "BINDADDRESS", "", 63);
    s.port = bounded(f, "FLOORLINK", "PORT", 12001, 1, 65535, notices);
    s.poolSize = bounded(f, "FLOORLINK", "POOLSIZE", 0, 0, 64, notices);
    s.sendAdminPasswords = bounded(f, "FLOORLINK", "SENDADMINPASSWORDS", 0, 0, 1, notices) == 1;
    s.allowFrom = allowList(f, notices);
    return s;
}

}  // namespace terminalserver
