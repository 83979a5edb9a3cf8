// The settings store: KSB.ini through the ini layer, and the [SYSTEM] keys
// beginning "HX7K_" in t_sysconfig, where the terminal server reads them.
// Texts are UTF-8 here and CP932 in the files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

enum SettingMode : int { kNumberMode = 0, kTextMode = 1 };

// A read's result: a number (mode 0), a text (mode 1) or nothing.
struct SettingValue {
    int mode = -1;
    std::int32_t number = 0;
    std::string text_;

    std::string text() const { return mode == kNumberMode ? std::to_string(number) : text_; }
    std::int32_t asNumber() const { return mode == kNumberMode ? number : 0; }
};

// True when the setting lives in t_sysconfig (the split rule).
bool SettingInTable(std::string_view section, std::string_view key, const std::string& file, bool settingsFileFlag);

SettingValue ReadSetting(std::string_view section, std::string_view key, int mode, const std::string& file,
                         bool settingsFileFlag = false);
SettingValue ReadSettingOrDefault(std::string_view section, std::string_view key, int mode,
                                  std::string_view defaultText, const std::string& file);
// True when the value was stored. A failed statement is logged by RunSql,
// a file that cannot be written under "ER" here.
bool WriteSetting(std::string_view section, std::string_view key, std::string_view value, const std::string& file,
                  bool settingsFileFlag = false);
bool WriteSetting(std::string_view section, std::string_view key, std::int32_t value, const std::string& file,
                  bool settingsFileFlag = false);

// Inserts or updates one row of t_sysconfig; true when it was stored.
bool StoreTableSetting(std::string_view section, std::string_view key, std::string_view value);

// The name under which start-up reads element n (1-based) of a numbered
// key ("DPITEM" 3 is "3DPITEM", "ITEMMEMO" 3 is "ITEMMEMO3", "TitleMachine"
// 3 is "TitleMachine03"), so that whoever writes these keys writes the form
// start-up reads. A key start-up does not number gets n after its name; n 0
// gives the name itself.
std::string StartupKeyName(std::string_view section, std::string_view key, int n);

// One key of a save that writes many together.
struct SettingWrite {
    std::string section, key, value;
    bool settingsFileFlag = false;
};
// Writes the keys as WriteSetting would, but all the file's keys in one
// rewrite under the file's lock, the whole file beside itself and renamed
// into place (a reader sees them all old or all new), and the table rows
// in one transaction. True when everything was stored; what failed is
// logged.
bool WriteSettings(const std::vector<SettingWrite>& writes, const std::string& file);

// The program-wide copies of the start-up settings, each found by section
// and key (names compared without regard to case), loaded from one table of
// section, key, read mode, default and form.
class StartupSettings {
public:
    void load(const std::string& file);

    bool has(std::string_view section, std::string_view key) const;
    std::string text(std::string_view section, std::string_view key) const;
    std::int16_t int16(std::string_view section, std::string_view key) const;
    bool flag(std::string_view section, std::string_view key) const;
    std::size_t size() const { return values_.size(); }

    // The ones most screens read.
    std::int16_t numPrecision() const { return int16("SYSTEM", "NUMPRECISION"); }
    std::int16_t goodsNumPrecision() const { return int16("SYSTEM", "GOODSNUMPRECISION"); }
    std::int16_t gridColor() const { return int16("SYSTEM", "GridColor"); }
    bool debug() const { return flag("SYSTEM", "DEBUG"); }

private:
    std::map<std::string, std::string> values_;  // "SECTION\nKEY" upper-cased
};

}  // namespace frame
