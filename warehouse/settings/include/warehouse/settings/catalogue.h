// The settings the system-parameter screen edits: one table of keys with
// their controls, option lists, shown values, comparison and place in the
// save, and the walks over it (filling, saving, re-reading, the change
// check). No widgets here: the screen hands over and takes back the
// controls' values as texts, one per row of the table.
#pragma once

#include "warehouse/frame/settings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace settings {

enum class Kind {
    Options,     // a list control; its value is the option text (or typed text)
    Check,       // "1" ticked, "0" not
    Time,        // "HH:mm"
    Interval,    // whole minutes as typed
    Path,        // free text
    Caption,     // free text, at most 50 characters
    Warehouses,  // warehouse numbers joined by ","
    HeldOnly,    // no control: the save writes the held value back
};

enum class Compare { None, NoCase, Exact, Code, Number, CheckBox };

// Where the value the screen compares with comes from.
enum class Held {
    Startup,        // the program-wide value start-up loaded
    ReadAtOpening,  // read from the file as a number when the screen opens
    FileText,       // read from the file as text when the screen opens
    Kept,           // not shown, not compared, not written: the store keeps it
};

struct Setting {
    std::string section;  // as the save writes it
    std::string key;      // the name start-up reads
    std::string control;  // the control's name; arrays carry their index
    int index = 0;        // 1-based element of a control array, 0 otherwise
    int page = -1;        // tab page 0 to 12; -1 no control
    std::string frame;    // caption of the frame around the control
    std::string caption;  // the label beside it
    Kind kind = Kind::Path;
    int list = -1;        // option list of Kind::Options
    std::string missing;  // shown when the key is missing
    Compare compare = Compare::None;
    int checkRow = 0;     // row of the change check, 0 none
    int saveOrder = 0;    // place in the save
    int maxLength = 0;    // 0 no limit
    bool hidden = false;
    bool editable = false;  // a list control that takes typed text
    bool fileOnly = false;  // written to the file even where the table would take it
    Held held = Held::Startup;
};

// Every row, in the order of the save: 131 keys of the screen and ATOCHECK.
const std::vector<Setting>& Catalogue();
// The row of a key, or npos.
std::size_t IndexOf(const std::string& section, const std::string& key);
// The row shown by a control, or npos ("Cmb_DPItem", 6).
std::size_t IndexOfControl(const std::string& control, int index = 0);
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// The tab pages' captions, page 0 to 12.
const std::vector<std::string>& PageCaptions();

// The held values, one per row, as texts.
class HeldValues {
public:
    // From the program-wide values and, for the four keys read at opening,
    // from the file itself.
    static HeldValues load(const frame::StartupSettings& program, const std::string& file);
    const std::string& operator[](std::size_t row) const { return values_[row]; }
    std::size_t size() const { return values_.size(); }
    void set(std::size_t row, std::string value) { values_[row] = std::move(value); }

private:
    std::vector<std::string> values_;
};

// The options of list 0 to 15 in their order; list 8 names the held
// captions of ITEMCODE and TXT_LOTNO.
std::vector<std::string> OptionList(int list, const HeldValues& held);

// What a control shows when the screen opens.
struct Shown {
    std::vector<std::string> options;  // Kind::Options: the list
    int selected = -1;                 // Kind::Options: the option chosen
    std::string text;                  // every other kind: its text
};
// A list control shows the first option that begins with the held value;
// a value that begins none is an entry of its own, so that the next save
// writes it back unchanged instead of turning it into the first option.
Shown ShownValue(std::size_t row, const HeldValues& held);

// The controls' values, one per row (empty for HeldOnly and Kept rows).
using Values = std::vector<std::string>;

// The value a control holds for the save and the comparison: the code of
// a list control, the text of any other.
std::string ControlValue(std::size_t row, const Values& controls);

// The change check: true at the first row that differs from its held
// value. On the way, when every earlier row matched, it locks the clean-up
// step of the daily close to "0：処理する" while step 1 or 5 runs.
struct Check {
    bool changed = false;
    // Whether the check reached the lock and, if so, whether step 6 is
    // locked (forced to its first option) or free.
    std::optional<bool> step6Locked;
};
Check IsSettingChanged(Values& controls, const HeldValues& held);

// Where the save's keys go; the store writes them all at commit.
class SettingsWriter {
public:
    virtual ~SettingsWriter() = default;
    virtual void write(const frame::SettingWrite& w) = 0;
    virtual bool commit() = 0;
};

// KSB.ini and t_sysconfig through the frame's settings store.
class StoreWriter : public SettingsWriter {
public:
    explicit StoreWriter(std::string file) : file_(std::move(file)) {}
    void write(const frame::SettingWrite& w) override { writes_.push_back(w); }
    bool commit() override;

private:
    std::string file_;
    std::vector<frame::SettingWrite> writes_;
};

struct SaveResult {
    bool saved = false;
    std::string error;            // what was refused, for the error box
    std::size_t errorRow = npos;  // the row to put the focus on
};

// The warehouse numbers the terminals' lists may name: the rows of the
// warehouse list (Cls_Stock::GetStockInfo). Nothing when they cannot be
// read.
std::optional<std::vector<std::string>> WarehouseNumbers();

// One terminal's list: each number as two digits; true when every entry
// is one of the warehouses (an empty list is accepted).
bool FormatWarehouseList(std::string& list, const std::vector<std::string>& warehouses);

// The save. Checks the intervals (digits only) and the terminals' lists
// first and writes nothing when one is refused; then brings the controls
// to the form written (empty intervals, two-digit warehouse numbers) and
// writes every key in order.
SaveResult SaveSettings(Values& controls, const HeldValues& held, const std::vector<std::string>& warehouses,
                        SettingsWriter& writer);

// Whether the values delete finished work (the clean-up step, or the
// result watches, which clean up after each send) with the history step
// off: the records delete nothing without its history copy, so the work
// is copied all the same, and the clerk is told so on saving.
bool DeletesWithHistoryOff(const Values& controls);
inline constexpr const char* kHistoryKeptOnDelete =
    "作業履歴登録が「処理しない」でも、作業指示実績は作業履歴に登録してから消去します（作業履歴のない消去は行い"
    "ません）。自動実績送信も、送信した実績を作業履歴に登録してから消去します。";

// After a save: the program-wide values loaded again from the store, the
// [SYSTEM] section mirrored into t_sysconfig as start-up does, and the
// held values taken anew.
HeldValues ReloadSavedSettings(frame::StartupSettings& program, const std::string& file);

}  // namespace settings
