/*
 * Reads and writes settings that live either in an ini file or, for a few keys, in the t_sysconfig
 * table of the connected database. ReadSetting, WriteSetting and WriteSettings ask the same
 * predicate where a key belongs, so a value is looked for where it was stored. On top of that,
 * StartupSettings::load walks a table of key descriptions, reads each key, adjusts its value and
 * keeps the result in memory. The accessors answer from that memory alone, so a later write shows
 * there only after another load. The database connection has to be open before table keys are read
 * or written.
 */
#include "warehouse/frame/settings.h"

#include "platform/ini.h"
#include "platform/text.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cstdio>
#include <filesystem>

namespace frame {
namespace {

using platform::text::cp932;
using platform::text::utf8;

// A table value read as a 16-bit whole number: the whole text must be one
// (blanks around it allowed), else 0.
std::int32_t tableNumber(const std::string& text)
{
    std::size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    if (b == std::string::npos) return 0;
    std::string_view t(text.data() + b, e - b + 1);
    // std::from_chars accepts a minus sign but no plus, so the plus is taken off first: " +12 "
    // gives 12.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Parsing stops at the first character that is no digit, so the end is compared too: "12a"
    // would otherwise pass as 12. A value such as "40000" parses but lies outside 16 bits and also
    // gives 0.
    if (ec != std::errc() || end != t.data() + t.size() || value < -32768 || value > 32767) return 0;
    return value;
}

// Looks the key up in t_sysconfig with bound parameters. When no row comes back, the value is
// empty text or 0, so a caller cannot tell a missing row from a stored empty value.
SettingValue fromTable(std::string_view section, std::string_view key, int mode)
{
    SettingValue v;
    v.mode = mode;
    std::string result;
    std::int32_t rows =
        RunSql(program().DbConnection, "SELECT key_value FROM t_sysconfig WHERE section_id = ? AND key_id = ?",
               {std::string(section), std::string(key)}, result, kPlainBuffer);
    // The first row's first field, as stored.
    std::string value = rows > 0 ? result.substr(0, result.find_first_of("\t\n")) : std::string();
    if (mode == kNumberMode)
        v.number = rows > 0 ? tableNumber(value) : 0;
    else
        v.text_ = value;
    return v;
}

// Section and key are converted to code page 932 for the ini layer, and a text value comes back as
// UTF-8, the form the rest of this code works with. A number falls back to 0.
SettingValue fromFile(std::string_view section, std::string_view key, int mode, const std::string& file)
{
    SettingValue v;
    v.mode = mode;
    if (mode == kNumberMode)
        v.number = platform::ini::readInt(file, cp932(section), cp932(key), 0);
    else
        v.text_ = utf8(platform::ini::readString(file, cp932(section), cp932(key)));
    return v;
}

std::string upper(std::string_view s)
{
    return platform::text::upperAscii(s);
}

}  // namespace

// Decides between table and file; a key goes to the table only when all conditions hold. With
// "KSB.ini" and [SYSTEM], "HX7K_LOGIN" lives in the table and "TIMER" in the file. File name and
// section are compared without regard to case, the key's prefix exactly. A true settingsFileFlag
// forces the file, which start-up code needs for keys read before a connection exists and for
// copying table values back.
bool SettingInTable(std::string_view section, std::string_view key, const std::string& file, bool settingsFileFlag)
{
    if (settingsFileFlag) return false;
    std::string base = std::filesystem::path(file).stem().string();
    return platform::text::equalsNoCase(base, "KSB") && platform::text::equalsNoCase(section, "SYSTEM") &&
           key.substr(0, 5) == "HX7K_";
}

// A mode other than number or text returns a default-constructed value without touching file or
// table.
SettingValue ReadSetting(std::string_view section, std::string_view key, int mode, const std::string& file,
                         bool settingsFileFlag)
{
    if (mode != kNumberMode && mode != kTextMode) return {};
    if (SettingInTable(section, key, file, settingsFileFlag)) return fromTable(section, key, mode);
    return fromFile(section, key, mode, file);
}

// Passes no settingsFileFlag on to ReadSetting, so the place of the key follows that function's
// default for the flag. An empty text counts as missing and gives way to defaultText.
SettingValue ReadSettingOrDefault(std::string_view section, std::string_view key, int mode,
                                  std::string_view defaultText, const std::string& file)
{
    SettingValue stored = ReadSetting(section, key, mode, file);
    const std::string text = stored.text();
    SettingValue v;
    v.mode = mode;
    if (mode == kTextMode) {
        v.text_ = text.empty() ? std::string(defaultText) : text;
    } else if (mode == kNumberMode) {
        // A stored 0 is treated like a missing number and takes the default: with defaultText "5",
        // a stored 0 yields 5. The number rows of the start-up table that have a default all use
        // "0", where this makes no difference.
        v.number = (!text.empty() && text != "0") ? stored.number : platform::ini::leadingInt(defaultText);
    }
    return v;
}

// Goes to the table without asking SettingInTable, so a caller can place any section and key
// there. True also covers the case where the value was already stored and nothing was written.
bool StoreTableSetting(std::string_view section, std::string_view key, std::string_view value)
{
    const std::int32_t db = program().DbConnection;
    std::string stored;
    std::int32_t found = RunSql(db, "SELECT key_value FROM t_sysconfig WHERE section_id = ? AND key_id = ?",
                                {std::string(section), std::string(key)}, stored, kPlainBuffer);
    // A row that already holds the value is left alone: every start copies
    // the whole [SYSTEM] section, and a write per key would make each start
    // pay for commits that change nothing.
    if (found == 1 && stored.substr(0, stored.find_first_of("\t\r\n")) == value) return true;
    // Several rows for one key skip the shortcut above, since it wants exactly one. The UPDATE
    // filters by section and key alone and so brings all of them to the new value.
    if (found > 0)
        return RunSql(db, "UPDATE t_sysconfig SET key_value = ? WHERE section_id = ? AND key_id = ?",
                      {std::string(value), std::string(section), std::string(key)}, kExecuteOnly, kFixedResult) != -1;
    return RunSql(db, "INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES (?, ?, ?)",
                  {std::string(section), std::string(key), std::string(value)}, kExecuteOnly, kFixedResult) != -1;
}

// Chooses the place by the same test as ReadSetting; pass the same file and flag to both, or a
// read may look in the other store. The table receives the strings unchanged, the file gets them
// in code page 932.
bool WriteSetting(std::string_view section, std::string_view key, std::string_view value, const std::string& file,
                  bool settingsFileFlag)
{
    if (SettingInTable(section, key, file, settingsFileFlag)) return StoreTableSetting(section, key, value);
    // The ini layer replaces the file whole under a lock, so every other
    // reader sees the new value at once.
    if (platform::ini::writeString(file, cp932(section), cp932(key), cp932(value))) return true;
    // RunSql logs a failed statement; a file that cannot be written is
    // logged here, so that neither failure is only a lost value.
    LogLine(kLogError, "設定を書き込めません: [" + std::string(section) + "] " + std::string(key) + " " + file);
    return false;
}

bool WriteSetting(std::string_view section, std::string_view key, std::int32_t value, const std::string& file,
                  bool settingsFileFlag)
{
    return WriteSetting(section, key, std::to_string(value), file, settingsFileFlag);
}

// The start-up settings as data: a row is one key, or a run of keys with the
// numbers 1 to count in front ("1SETDATA" ... "25SETDATA").
namespace {

enum class Read { Text, Number };
// What load does to a value between reading it and keeping it in memory; the stored setting itself
// is not changed.
enum class Form {
    Text,          // as read
    WithSlash,     // a folder: a trailing separator added when missing
    InCsvFolder,   // the [PATH] CSV folder in front
    NumericElse1,  // a value that is not a number becomes "1"
    NumericElse0,  // ... becomes "0"
};

// With count 0 the row stands for one key under its plain name and the numbering switches have no
// effect. With a count, the number goes in front unless one of the two switches moves it behind
// the name; numberAfter is tested first.
struct SettingSpec {
    const char* section;
    const char* key;
    Read read;
    const char* defaultText;  // null: read without a default
    Form form = Form::Text;
    int count = 0;  // numbered keys 1..count in front of the name
    // Makes the read go to the file whatever SettingInTable would say. It takes effect only in a
    // row whose defaultText is null, because the read with a default has no such parameter.
    bool fileFlag = false;
    bool twoDigitsAfter = false;  // numbered 01..count after the name instead
    bool numberAfter = false;     // numbered 1..count after the name instead
};

constexpr Read T = Read::Text;
constexpr Read N = Read::Number;

// Rows are read from top to bottom, and the order matters: [PATH] CSV must stay above the [FILENM]
// rows, whose InCsvFolder form looks up the folder already loaded. A new row is enough for load to
// read the key and for StartupKeyName to know its numbering.
const SettingSpec kStartupSettings[] = {
    {"DataSource", "DSN", T, nullptr, Form::Text, 0, true},
    {"DataSource", "UID", T, nullptr, Form::Text, 0, true},
    {"DataSource", "PWD", T, nullptr, Form::Text, 0, true},
    {"DataSource", "DBTYPE", N, nullptr},
    {"SYSTEM", "NUMPRECISION", N, "0"},
    {"SYSTEM", "GOODSNUMPRECISION", N, "0"},
    {"SYSTEM", "GridColor", N, nullptr},
    {"SYSTEM", "DEBUG", N, nullptr},
    {"SYSTEM", "VERFLAG", T, nullptr},
    {"SYSTEM", "ATOCHECK", N, nullptr},
    // Minutes with a fraction (0.5): as written, not cut to a whole number.
    {"SYSTEM", "TIMER", T, nullptr},
    {"SYSTEM", "TRACK", T, nullptr},
    {"SYSTEM", "SKIPSET", T, nullptr},
    {"SYSTEM", "FACTFROMIODETAIL", N, nullptr},
    {"SYSTEM", "HX7K_RANDOM", N, "0"},
    {"SYSTEM", "HX7K_CHECKMODE", N, "0"},
    {"SYSTEM", "HX7K_OUTPUT", N, "0"},
    {"SYSTEM", "HX7K_LOGIN", N, "0"},
    {"SYSTEM", "DAYPROCTIME", T, nullptr},
    {"SYSTEM", "WATCH", T, nullptr},
    {"SYSTEM", "FACTWATCH", T, nullptr},
    {"SYSTEM", "WATCHTIMER", T, nullptr},
    {"SYSTEM", "FACTWATCHTIMER", T, nullptr},
    {"SYSTEM", "AUTOPROC", T, nullptr},
    {"SYSTEM", "FACTWATCH_COMBI", T, nullptr},
    {"SYSTEM", "FACTWATCHTIMER_COMBI", T, nullptr},
    {"PATH", "IDESIGNATION", T, nullptr},
    {"PATH", "ODESIGNATION", T, nullptr},
    {"PATH", "IIGPATH", T, nullptr},
    {"PATH", "IOGPATH", T, nullptr},
    {"PATH", "IINQUIRY", T, nullptr},
    {"PATH", "ITEMPATH", T, nullptr},
    {"PATH", "DEST1", T, nullptr},
    {"PATH", "SUPPLY1", T, nullptr},
    {"PATH", "PRODUCT", T, nullptr},
    {"PATH", "COMBINATION", T, nullptr},
    {"PATH", "GOODS", T, nullptr},
    {"PATH", "RELATION", T, nullptr},
    {"PATH", "IOPERATE", T, nullptr},
    {"PATH", "OOPERATE", T, nullptr},
    {"PATH", "OIGPATH", T, nullptr},
    {"PATH", "OOGPATH", T, nullptr},
    {"PATH", "OINQUIRY", T, nullptr},
    {"PATH", "IOPERATE_COMBI", T, nullptr},
    {"PATH", "SODESIGNATION", T, nullptr},
    {"PATH", "SIDESIGNATION", T, nullptr},
    {"PATH", "GIOPERATE", T, nullptr},
    {"PATH", "GOOPERATE", T, nullptr},
    {"PATH", "CSV", T, nullptr, Form::WithSlash},
    {"PATH", "BACKUP", T, nullptr, Form::WithSlash},
    {"FILENM", "FILE_IN_RK", T, nullptr, Form::InCsvFolder},
    {"FILENM", "FILE_IN_CK", T, nullptr, Form::InCsvFolder},
    {"SET", "SETDATA", T, nullptr, Form::Text, 25},
    {"DAYPROCESS", "DPITEM", T, "1", Form::Text, 10},
    // The settings screen writes the part memos' words and switches with the
    // number after the key ("ITEMMEMO1", "ITEMSHOW1"); the list reads them so.
    {"MEMOSET", "ITEMMEMO", T, nullptr, Form::Text, 5, false, false, true},
    {"MEMOSET", "INPUTMEMO", T, nullptr, Form::Text, 4},
    {"MEMOSET", "OUTPUTMEMO", T, nullptr, Form::Text, 4},
    {"MEMOSET", "TXT_LOTNO", T, nullptr},
    {"MEMOSET", "ITEMCODE", T, nullptr},
    {"MEMOSET", "ITEMTYPE", T, nullptr},
    {"MEMOSET", "ITEMNAME", T, nullptr},
    {"MEMOSET", "ORDERNO", T, nullptr},
    {"MEMOSET", "GROUPNO", T, nullptr},
    {"MEMOSET", "PERIOD", T, nullptr},
    {"MEMOSET", "UNITSHOW", N, "0"},
    {"MEMOSET", "TARESHOW", N, "0"},
    {"MEMOSET", "SUPSHOW", N, "0"},
    {"MEMOSET", "BASELINESHOW", N, "0"},
    {"MEMOSET", "CHECKKUBUNSHOW", N, "0"},
    {"MEMOSET", "TRACKKUBUNSHOW", N, "0"},
    {"MEMOSET", "BAKSTOCKSHOW", N, "0"},
    {"MEMOSET", "BAKCELLSHOW", N, "0"},
    {"MEMOSET", "ITEMSHOW", N, "0", Form::Text, 5, false, false, true},
    {"MEMOSET", "TXT_DEST", T, ""},
    {"MEMOSET", "TXT_SUP", T, ""},
    {"INSHOWSET", "INPUTSHOW", T, nullptr, Form::Text, 4},
    {"INSHOWSET", "INLABEL", N, "0"},
    {"INSHOWSET", "INPUTSET", N, "0"},
    {"INSHOWSET", "RUHE", N, "0"},
    {"INSHOWSET", "INSTOCKDIS", N, "0"},
    {"OUTSHOWSET", "OUTPUTSHOW", T, nullptr, Form::Text, 4},
    {"OUTSHOWSET", "OUTLABEL", N, "0"},
    {"OUTSHOWSET", "OUTPUTSET", N, "0"},
    {"OUTSHOWSET", "CHUHE", N, "0"},
    {"OUTSHOWSET", "RESTLABEL", N, "0"},
    {"OUTSHOWSET", "OUTSTOCKDIS", N, "0"},
    {"OUTSHOWSET", "OMG", T, ""},
    {"FACTGETSET", "METHODOUT", T, nullptr, Form::NumericElse1},
    {"FACTGETSET", "OICONTENT", T, nullptr, Form::NumericElse0},
    {"FACTGETSET", "OOCONTENT", T, nullptr, Form::NumericElse0},
    {"FACTGETSET", "OIGCONTENT", T, nullptr, Form::NumericElse0},
    {"FACTGETSET", "OOGCONTENT", T, nullptr, Form::NumericElse0},
    {"FACTGETSET", "OIWRMODE", N, nullptr},
    {"FACTGETSET", "OOWRMODE", N, nullptr},
    {"FACTGETSET", "OIGWRMODE", N, nullptr},
    {"FACTGETSET", "OOGWRMODE", N, nullptr},
    {"FACTGETSET", "OIWRMODE_COMBI", N, nullptr},
    {"FACTGETSET", "IIPMODE", N, nullptr},
    {"FACTGETSET", "IOPMODE", N, nullptr},
    {"FACTGETSET", "IIGPMODE", N, nullptr},
    {"FACTGETSET", "IOGPMODE", N, nullptr},
    {"FACTGETSET", "CIPMODE", N, nullptr},
    {"TitleMachine", "TitleMachine", T, "", Form::Text, 10, false, true},
};

// Field captions of exchange layouts 1 to 4 in edition YQ: the last caption
// gives way to the edition's extra memo fields.
constexpr const char* kYqInputTail = "入庫備考5,入庫備考6,入庫備考7,入庫備考8,【スキップ】";
// Each tail brings five captions in place of one, so a layout that has captions grows by four.
constexpr const char* kYqOutputTail = "出庫備考5,出庫備考6,出庫備考7,出庫備考8,【スキップ】";

// Upper case makes lookups independent of how section and key are spelled. The line feed keeps the
// two parts distinct, so that "A" with "BC" and "AB" with "C" do not meet in one entry.
std::string keyOf(std::string_view section, std::string_view key)
{
    return upper(section) + "\n" + upper(key);
}

bool isNumeric(const std::string& s)
{
    // The layouts' numeric test, blanks around allowed.
    std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    // Empty or blank text is not a number, so an unset key of a NumericElse form ends up with that
    // form's fallback digit.
    if (b == std::string::npos) return false;
    std::string_view t(s.data() + b, e - b + 1);
    return platform::text::isPlainNumber(t);
}

// For i = 3 the rows give "3SETDATA", "ITEMMEMO3" and "TitleMachine03". The number is not checked
// against count; that is left to the caller.
std::string numberedKey(const SettingSpec& s, int i)
{
    if (s.count == 0) return s.key;
    if (s.numberAfter) return s.key + std::to_string(i);
    if (!s.twoDigitsAfter) return std::to_string(i) + s.key;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", i);
    return s.key + std::string(digits);
}

// Everything is kept as text, number rows included; the accessors turn it back into a number when
// asked.
std::string readOne(const SettingSpec& s, const std::string& key, const std::string& file)
{
    const int mode = s.read == Read::Number ? kNumberMode : kTextMode;
    if (s.defaultText) return ReadSettingOrDefault(s.section, key, mode, s.defaultText, file).text();
    return ReadSetting(s.section, key, mode, file, s.fileFlag).text();
}

}  // namespace

// Gives writers the names that load reads, so that a saved numbered setting is found again:
// INPUTMEMO of [MEMOSET] with n = 2 becomes "2INPUTMEMO". A key without a numbered row gets the
// number behind it, and n of 0 or less returns the key as it is.
std::string StartupKeyName(std::string_view section, std::string_view key, int n)
{
    if (n <= 0) return std::string(key);
    for (const SettingSpec& s : kStartupSettings)
        if (s.count > 0 && platform::text::equalsNoCase(s.section, section) && platform::text::equalsNoCase(s.key, key))
            return numberedKey(s, n);
    return std::string(key) + std::to_string(n);
}

bool WriteSettings(const std::vector<SettingWrite>& writes, const std::string& file)
{
    // The file's keys go in one write: a program reading the file meanwhile
    // (the terminal server starting, an unattended run) sees the settings
    // before the save or after it, never half of them.
    std::vector<platform::ini::KeyWrite> fileKeys;
    // Points into the caller's vector instead of copying; valid because writes outlives this call.
    std::vector<const SettingWrite*> tableRows;
    for (const SettingWrite& w : writes) {
        if (SettingInTable(w.section, w.key, file, w.settingsFileFlag))
            tableRows.push_back(&w);
        else
            fileKeys.push_back({cp932(w.section), cp932(w.key), cp932(w.value)});
    }
    bool ok = true;
    if (!fileKeys.empty() && !platform::ini::writeStrings(file, fileKeys)) {
        LogLine(kLogError, "設定を書き込めません: " + file);
        ok = false;
    }
    if (!tableRows.empty()) {
        // One transaction spans all table rows, so they are committed together and not one by one.
        // It is separate from the file write above, so one store can take its values while the
        // other does not.
        TransactionScope scope(program().DbConnection);
        for (const SettingWrite* w : tableRows) StoreTableSetting(w->section, w->key, w->value);
        // Commit stands on the left so that it runs even after a failed file write; the other way
        // round, the short circuit would skip it.
        ok = scope.Commit() && ok;
    }
    return ok;
}

// Starts from nothing on each call, so values of an earlier load do not linger. Until it has
// finished, lookups see only the rows read so far.
void StartupSettings::load(const std::string& file)
{
    values_.clear();
    for (const SettingSpec& s : kStartupSettings) {
        const int runs = s.count > 0 ? s.count : 1;
        for (int i = 1; i <= runs; ++i) {
            const std::string key = numberedKey(s, i);
            std::string v = readOne(s, key, file);
            switch (s.form) {
                case Form::Text:
                    break;
                case Form::WithSlash:
                    // An empty folder stays empty; with a separator added it would turn into the
                    // root folder.
                    if (!v.empty() && v.back() != '\\' && v.back() != '/') v += '\\';
                    break;
                case Form::InCsvFolder:
                    // The CSV folder already carries its separator here: "D:\csv\" and "rk.csv"
                    // join to "D:\csv\rk.csv". An empty file name leaves just the folder.
                    v = text("PATH", "CSV") + v;
                    break;
                case Form::NumericElse1:
                    if (!isNumeric(v)) v = "1";
                    break;
                case Form::NumericElse0:
                    if (!isNumeric(v)) v = "0";
                    break;
            }
            values_[keyOf(s.section, key)] = v;
        }
    }
    // VERFLAG is read before [SET], so the edition is known here.
    if (text("SYSTEM", "VERFLAG") == "YQ") {
        for (int layout = 1; layout <= 4; ++layout) {
            std::string& v = values_[keyOf("SET", std::to_string(layout) + "SETDATA")];
            std::size_t comma = v.rfind(',');
            // Keeps everything up to and including the last comma, so "A,B,C" becomes "A,B," plus
            // the tail; without a comma the tail is the whole value. Layouts 1 and 3 take the
            // input tail, 2 and 4 the output tail. Only the copy in memory changes, so another
            // load does not add the tail twice.
            v = (comma == std::string::npos ? std::string() : v.substr(0, comma + 1)) +
                (layout % 2 == 1 ? kYqInputTail : kYqOutputTail);
        }
    }
}

// After load this is true for each key the table describes, even one with no stored value, because
// empty results are kept too. Numbered keys need their full name: "1SETDATA" is found, "SETDATA"
// is not.
bool StartupSettings::has(std::string_view section, std::string_view key) const
{
    return values_.count(keyOf(section, key)) > 0;
}

// An unknown key and an empty value both give empty text; the lookup adds no entry.
std::string StartupSettings::text(std::string_view section, std::string_view key) const
{
    auto it = values_.find(keyOf(section, key));
    return it == values_.end() ? std::string() : it->second;
}

std::int16_t StartupSettings::int16(std::string_view section, std::string_view key) const
{
    std::int32_t v = platform::ini::leadingInt(text(section, key));
    // Values beyond 16 bits stop at the nearest limit: 40000 becomes 32767, where a bare cast
    // would give -25536.
    return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

bool StartupSettings::flag(std::string_view section, std::string_view key) const
{
    return platform::ini::leadingInt(text(section, key)) != 0;
}

}  // namespace frame
