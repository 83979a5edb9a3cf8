// What the menus call the commands of the command table, in the user
// interface's language: Japanese in a Japanese interface, English in any
// other. Every id of the table has its name here, or a rule below that
// makes it (the object kinds, the recent formats, the languages).
#include "designer/frame.h"
#include "designer/recent_formats.h"
#include "designer/object_list.h"

#include "platform/text.h"

#include <algorithm>
#include <array>

namespace designer {
namespace {

constexpr int kFirstNewObject = 2450;  // id - 2450 is the new object's kind
constexpr int kFirstKindText = 4059;   // the object list's kind names: 4059 + kind
// Ids from here to 2169 stand for languages. The first one alone gets a name; the others give an
// empty string.
constexpr int kFirstLanguage = 2150;

// One row of the table. The letter behind & is the access key in the menu, as in "E&xit"; Japanese
// names carry it in brackets at the end. The key should stay distinct among the commands shown
// together in one menu, in both languages.
struct CommandName {
    int id;
    const char* japanese;
    const char* english;
};

// clang-format off
constexpr std::array kNames{
    CommandName{2022, "新規作成(&N)", "&New"},
    CommandName{2023, "開く(&O)...", "&Open..."},
    CommandName{2024, "上書き保存(&S)", "&Save"},
    CommandName{2025, "名前を付けて保存(&A)...", "Save &as..."},
    CommandName{2061, "フォーマットのパスワード(&P)...", "Format &password..."},
    CommandName{2029, "終了(&X)", "E&xit"},
    CommandName{2036, "元に戻す(&U)", "&Undo"},
    CommandName{2037, "やり直し(&R)", "&Redo"},
    CommandName{2041, "切り取り(&T)", "Cu&t"},
    CommandName{2042, "コピー(&C)", "&Copy"},
    CommandName{2043, "貼り付け(&P)", "&Paste"},
    CommandName{2109, "画像の貼り付け(&I)", "Paste &image"},
    CommandName{2822, "削除(&D)", "&Delete"},
    CommandName{2111, "すべて選択(&A)", "Select &all"},
    CommandName{2110, "範囲を選択(&R)", "Select by &rectangle"},
    CommandName{2044, "行の移動(&M)...", "&Move to row..."},
    CommandName{2108, "挿入モード(&I)", "&Insert mode"},
    CommandName{2130, "最初のオブジェクト(&F)", "&First object"},
    CommandName{2131, "最後のオブジェクト(&L)", "&Last object"},
    CommandName{2132, "オブジェクトへ移動(&J)...", "&Jump to object..."},
    CommandName{2105, "ウィンドウに合わせる(&F)", "Zoom to &fit"},
    CommandName{2170, "200%", "200%"},
    CommandName{2171, "150%", "150%"},
    CommandName{2172, "100%", "100%"},
    CommandName{2173, "75%", "75%"},
    CommandName{2174, "50%", "50%"},
    CommandName{2175, "25%", "25%"},
    CommandName{2176, "10%", "10%"},
    CommandName{2858, "拡大(&I)", "Zoom &in"},
    CommandName{2859, "縮小(&O)", "Zoom &out"},
    CommandName{2100, "メインラベル(&M)", "&Main label"},
    CommandName{2101, "挿入ラベル(&N)", "I&nserted label"},
    CommandName{2815, "メインラベルと挿入ラベルの切り替え(&S)", "&Switch main / inserted label"},
    CommandName{2103, "印字しないオブジェクトを表示(&N)", "Show &non-printing objects"},
    CommandName{2112, "ラベルの左右中央に揃える", "Centre across the label"},
    CommandName{2113, "ラベルの上下中央に揃える", "Centre down the label"},
    CommandName{2114, "左右中央揃え", "Centre on each other across"},
    CommandName{2115, "上下中央揃え", "Centre on each other down"},
    CommandName{2116, "左揃え", "Align left edges"},
    CommandName{2117, "右揃え", "Align right edges"},
    CommandName{2118, "上揃え", "Align top edges"},
    CommandName{2119, "下揃え", "Align bottom edges"},
    CommandName{2120, "横に等間隔", "Distribute across"},
    CommandName{2121, "縦に等間隔", "Distribute down"},
    CommandName{2122, "左右反転(&H)", "Mirror left to right"},
    CommandName{2123, "上下反転(&V)", "Mirror upside down"},
    CommandName{2096, "フォーマットを右に90度回転", "Turn the format a quarter clockwise"},
    CommandName{2097, "フォーマットを180度回転", "Turn the format a half turn"},
    CommandName{2098, "フォーマットを左に90度回転", "Turn the format a quarter anticlockwise"},
    CommandName{2124, "ラベルレイアウト(&L)...", "Label &layout..."},
    CommandName{2125, "データベースリンク(&D)...", "&Database link..."},
    CommandName{2129, "グリッド(&G)...", "&Grid..."},
    CommandName{2003, "印刷方法(&M)...", "Print &method..."},
    CommandName{2004, "フォーマットカウンタ(&C)...", "Format &counters..."},
    CommandName{2481, "挿入ラベルを追加", "New inserted label"},
    CommandName{2002, "印刷条件(&C)...", "Print &condition..."},
    CommandName{2080, "印刷(&P)", "&Print"},
    CommandName{2089, "ラベル送り(&F)", "&Feed one label"},
    CommandName{2010, "データベースツール", "Database tool"},
    CommandName{2011, "画像ツール", "Image tool"},
    CommandName{2012, "バッチツール", "Batch tool"},
    CommandName{2013, "RDBツール", "RDB tool"},
    CommandName{2064, "印刷ツール", "Print tool"},
    CommandName{2014, "目次(&C)", "&Contents"},
    CommandName{2015, "ヘルプの使い方(&H)", "How to use &help"},
    CommandName{2016, "バージョン情報(&A)", "&About"},
    CommandName{2876, "1ステップ移動・サイズ変更", "Move or size by one step"},
};
// clang-format on

// The object kinds in English, by kind from 1; the Japanese names are the
// object list's.
constexpr std::array<const char*, 28> kEnglishKinds{
    "text",          "barcode",     "box",         "date",      "period",
    "image",         "counter",     "computed",    "increment", "total",
    "print number",  "unit number", "callout",     "history",   "line",
    "function",      "circle",      "polygon",     "scale",     "QR Code",
    "PDF417 symbol", "item jump",   "part",        "sub-label", "conditional reference",
    "DataMatrix",    "split cell",  "repeat range"};

// Rows are found by the Menu value, so their order here does not matter to menuName.
struct MenuName {
    Menu menu;
    const char* japanese;
    const char* english;
};
// Both languages use the same access letters, F, E, V, L, O, P and H, and each letter occurs once,
// so a change to one name must keep clear of the other six.
constexpr std::array kMenus{
    MenuName{Menu::File, "ファイル(&F)", "&File"},
    MenuName{Menu::Edit, "編集(&E)", "&Edit"},
    MenuName{Menu::View, "表示(&V)", "&View"},
    MenuName{Menu::Layout, "レイアウト(&L)", "&Layout"},
    MenuName{Menu::Object, "オブジェクト(&O)", "&Object"},
    MenuName{Menu::Print, "印刷(&P)", "&Print"},
    MenuName{Menu::Help, "ヘルプ(&H)", "&Help"},
};

}  // namespace

// Any language value other than kJapaneseInterface gives the English name. A menu without a row
// gives an empty string, so a new Menu value needs a row above.
std::string menuName(Menu menu, std::uint16_t uiLanguage)
{
    for (const MenuName& m : kMenus)
        if (m.menu == menu) return uiLanguage == kJapaneseInterface ? m.japanese : m.english;
    return {};
}

// Turns the id into that of its command first, then tries the rules for whole ranges of ids, and
// looks in the table last. An id that a range rule answers therefore never reaches the table, and
// a row added there for such an id would have no effect. An empty result means that the id has no
// name to show.
std::string commandName(int id, std::uint16_t uiLanguage, const std::vector<std::string>& recentFormats)
{
    const bool japanese = uiLanguage == kJapaneseInterface;
    // A pop-up entry, a key or a tool button is called as its command.
    id = repeatedCommand(id);
    // Five places for recent formats: 2031 is the first and 2035 the last, so 2033 reads entry 2
    // of the list.
    if (id >= 2031 && id <= 2035) {
        // An empty place has no item.
        const std::size_t entry = static_cast<std::size_t>(id - 2031);
        // The size is tested first, because the list may have fewer than five formats and the
        // index would then run past its end.
        if (entry >= recentFormats.size() || recentFormats[entry].empty()) return {};
        return recentItemText(entry, recentFormats[entry]);
    }
    // The languages this installation has: its own alone.
    if (id >= kFirstLanguage && id <= 2169) return id == kFirstLanguage ? (japanese ? "日本語" : "Japanese") : "";
    // Kinds run from 1 to 28, which makes the ids 2451 to 2478; 2450 itself is no kind. 2473, the
    // kind called "part", is left out here, and as the table has no row for it either, its name is
    // empty. The command for a new inserted label, 2481, lies above the range and has its name in
    // the table.
    if (id > kFirstNewObject && id <= kFirstNewObject + static_cast<int>(kEnglishKinds.size()) && id != 2473) {
        const int kind = id - kFirstNewObject;
        // Kinds count from 1 and the array from 0: id 2470 is kind 20, found at index 19, and
        // gives "New QR Code". The range test above is what keeps the index inside the array, and
        // it follows the array's size when a kind is added at the end.
        const char* english = kEnglishKinds[static_cast<std::size_t>(kind - 1)];
        if (!japanese) return std::string("New ") + english;
        // Kind 1 asks the object list for text 4060. If the list has no text for a kind, the
        // English name stands in before the Japanese ending, so the item is never left with the
        // ending alone.
        const std::string name = platform::text::utf8(objectListText(kFirstKindText + kind));
        return (name.empty() ? std::string(english) : name) + "を追加";
    }
    // The keys of one step share the first key's name.
    if (id > 2876 && id <= 2883) id = 2876;
    // The table is in menu order and not sorted by id (2822 stands between 2109 and 2111), so it
    // has to be searched from the start. If an id stood there twice, the first row would win.
    const auto it = std::find_if(kNames.begin(), kNames.end(), [id](const CommandName& n) { return n.id == id; });
    // An id that neither a rule nor a row names gives an empty string, not an error.
    if (it == kNames.end()) return {};
    return japanese ? it->japanese : it->english;
}

}  // namespace designer
