// The main window's menus, toolbar and popups as data: one row per entry,
// in the order the user sees them. Screens that later modules add need
// nothing here; they register their form name (screens.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mainwindow {

enum class Action {
    Submenu,
    Separator,
    ChangeUser,
    Exit,
    Screen,       // a child window opened once, by form name
    ModedScreen,  // a child window opened once per mode
    Backup,
    Restore,
    About,
    None,  // shown disabled
};

// Who may use an entry.
enum class Gate { Always, Administrator, EditionKav, Never };

// Which program-wide mode value a moded window reads at its load.
enum class ModeFamily { None, Menu, ProductGrid, ClassGrid };

// How a moded window's tab text is made.
enum class TabText {
    Caption,           // the entry's caption without its "(&X)" prefix
    Fixed,             // tabText
    ItemWordAndFixed,  // [MEMOSET] ITEMNAME + tabText
};

struct MenuEntry {
    const char* name;
    const char* caption;  // "-" for a separator
    int depth;            // 0 the menu bar, 1 its submenus, 2 below
    Action action = Action::None;
    const char* form = nullptr;
    std::int16_t mode = 0;
    ModeFamily family = ModeFamily::None;
    TabText tab = TabText::Caption;
    const char* tabText = nullptr;
    Gate gate = Gate::Always;
    int icon = -1;  // index into the menu icons
};

std::span<const MenuEntry> menuEntries();
// Null for an unknown name.
const MenuEntry* findMenuEntry(std::string_view name);
// The entry whose caption, without its "(&X)" prefix, is the text; the
// popups run the menu bar's action of the same caption.
const MenuEntry* findMenuEntryByCaption(std::string_view caption);

// Whether an entry is enabled for a user level and edition key.
bool gateOpen(Gate gate, std::string_view level, std::string_view editionKey);

// A caption without its four-character access-key prefix "(&X)".
std::string withoutAccessKey(std::string_view caption);
// The tab text of a moded window: from the entry's caption as it reads now
// (the configured words retitle some at load) or the item word
// ([MEMOSET] ITEMNAME) and a fixed text.
std::string tabTextOf(const MenuEntry& e, std::string_view itemWord, std::string_view currentCaption);

struct ToolbarItem {
    int number;  // from 1; the even numbers are separators
    bool dropDown;
    const char* caption;  // after the item word for number 1
    bool itemWord;        // the caption starts with the item word
    int image;            // index into the bitmap strip
    const char* popup;    // drop-down: the popup's key
    const char* runs;     // button: the menu entry it acts as
    Gate gate;
};
std::span<const ToolbarItem> toolbarItems();
inline constexpr int kToolbarImages = 7;
inline constexpr int kToolbarImageSize = 32;

struct PopupItem {
    const char* caption;
    const char* icon;  // key of the popup icons
};
struct Popup {
    const char* key;
    std::span<const PopupItem> items;
};
std::span<const Popup> popups();
const Popup* findPopup(std::string_view key);
// The menu entry that a popup item runs: numbers 1 to 4 by caption, 5 and
// 6 fixed. Null when nothing is meant.
const MenuEntry* popupTarget(const Popup& popup, int number);

inline constexpr std::string_view kBaseCaption = "【VUZOZIZⅡ】 (Ver.2.1-27)";

// The window caption for an edition key, and with the user part.
std::string captionWithEdition(std::string_view editionKey);
std::string captionWithUser(std::string_view caption, std::string_view userId);

}  // namespace mainwindow
