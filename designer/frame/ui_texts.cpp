// The designer's own texts beside the commands' names, in the user
// interface's language: the palette's tooltips (a button's command id + 50),
// the toolbar's help lines (a control's command id), the canvas's help
// messages (3500-3507), the status bar's texts and captions (3517-3524) and
// the character sets of the font dialog's list.
#include "common/yvlib.h"
#include "designer/frame.h"

#include "platform/gdi/font_lists.h"

#include <algorithm>
#include <array>

namespace designer {
namespace {


// One text in both languages under the number it is looked up by. A number must stand in one row:
// the search stops at the first match, so a second row with it would not be reached. The order of
// the rows does not matter, and gaps such as 2473 and 3053 are allowed.
struct UiText {
    int number;
    // Both strings of a row need the same placeholders in the same order, as in 3530 with its %d
    // and 3531 with its %s: whoever formats the text passes the same arguments in either language.
    const char* japanese;
    const char* english;
};

// clang-format off
constexpr std::array kTexts{
    // The palette's buttons.
    UiText{2451, "文字列", "String"},
    UiText{2452, "バーコード", "Barcode"},
    UiText{2453, "矩形", "Box"},
    UiText{2454, "日付・時刻", "Date and time"},
    UiText{2455, "期間", "Period"},
    UiText{2456, "画像", "Image"},
    UiText{2457, "カウンタ", "Counter"},
    UiText{2458, "計算値", "Computed value"},
    UiText{2459, "増減", "Increment / decrement"},
    UiText{2460, "合計", "Total"},
    UiText{2461, "発行番号", "Print number"},
    UiText{2462, "単位番号", "Unit number"},
    UiText{2463, "呼出", "Callout"},
    UiText{2464, "履歴", "History"},
    UiText{2465, "罫線", "Line"},
    UiText{2466, "関数", "Function"},
    UiText{2467, "円", "Circle"},
    UiText{2468, "多角形", "Polygon"},
    UiText{2469, "計量", "Scale"},
    UiText{2470, "QRコード", "QR Code"},
    UiText{2471, "PDF417シンボル", "PDF417 symbol"},
    UiText{2472, "項目ジャンプ", "Item jump"},
    UiText{2474, "サブラベル", "Sub-label"},
    UiText{2475, "条件参照", "Conditional reference"},
    UiText{2476, "データマトリックス", "DataMatrix"},
    UiText{2477, "分割セル", "Split cell"},
    UiText{2478, "繰り返し", "Repeat"},
    UiText{2481, "挿入ラベル", "Inserted label"},
    // The toolbar's controls.
    UiText{3030, "新規作成", "New format"},
    UiText{3031, "開く", "Open format"},
    UiText{3032, "上書き保存", "Save format"},
    UiText{3033, "元に戻す", "Undo"},
    UiText{3034, "やり直し", "Redo"},
    UiText{3035, "切り取り", "Cut"},
    UiText{3036, "コピー", "Copy"},
    UiText{3037, "貼り付け", "Paste"},
    UiText{3038, "縮小", "Zoom out"},
    UiText{3039, "拡大", "Zoom in"},
    UiText{3040, "最後のオブジェクト", "Last object"},
    UiText{3041, "最初のオブジェクト", "First object"},
    UiText{3042, "オブジェクトへ移動", "Jump to object"},
    UiText{3043, "メイン／挿入ラベル", "Main / inserted label"},
    UiText{3044, "ヘルプ", "Help"},
    UiText{3045, "終了", "Exit"},
    UiText{3046, "印刷", "Print"},
    UiText{3047, "挿入モード", "Insert mode"},
    UiText{3048, "範囲を選択", "Select by rectangle"},
    UiText{3049, "ラベル送り", "Feed one label"},
    UiText{3050, "矢印キーでスクロール", "Arrow keys scroll"},
    UiText{3051, "矢印キーで移動", "Arrow keys move"},
    UiText{3052, "矢印キーでサイズ変更", "Arrow keys resize"},
    UiText{3054, "フォント名", "Font face"},
    UiText{3055, "フォントサイズ", "Font size"},
    UiText{3056, "色", "Colour"},
    UiText{3057, "表示倍率", "Zoom"},
    // The canvas's help messages.
    UiText{3500, "新しいオブジェクトを置く位置をクリックしてください。", "Click where the new object goes."},
    UiText{3501, "一方の角でボタンを押し、もう一方の角までドラッグしてください。Escで取り消します。",
           "Press the button at one corner and drag to the other. Esc cancels."},
    UiText{3502, "図形の終わる位置でボタンを離してください。", "Release the button where the shape ends."},
    UiText{3503, "次の角をクリックしてください。最初の角をもう一度クリックすると多角形を閉じます。",
           "Click the next corner; click the first corner again to close the polygon."},
    UiText{3504, "ボタンを離すとオブジェクトを移動します。Ctrlを押したままでコピーします。",
           "Release the button to drop the objects; hold Ctrl to copy them."},
    UiText{3505, "ボタンを離すとコピーを置きます。", "Release the button to drop the copies."},
    UiText{3506, "ドラッグで移動、Ctrlを押しながらでコピー、ダブルクリックで編集します。",
           "Drag to move, with Ctrl to copy; double-click to edit."},
    UiText{3507, "ドラッグでサイズを変更します。", "Drag to resize."},
    // The status bar.
    UiText{3517, "メインラベル", "Main label"},
    UiText{3518, "挿入ラベル", "Inserted label"},
    UiText{3519, "すべて", "All"},
    UiText{3520, "印字分", "Printed"},
    UiText{3521, "オブジェクト", "Objects"},
    UiText{3522, "倍率", "Zoom"},
    UiText{3523, "ラベル", "Label"},
    UiText{3524, "表示", "View"},
    // Refusals the message table has no text for; %d the object count, %s a path.
    UiText{3530, "繰り返しの範囲がオブジェクトの数を超えています。先頭と最終には 1 から %d までの番号を入れてください。",
           "The repeat range reaches past the last object. Give first and last numbers from 1 to %d."},
    UiText{3531, "このサブラベルのフォーマットは自分自身を読み込むことになります:\n%s\n別のフォーマットを選んでください。",
           "This sub-label's format would read itself again:\n%s\nChoose another format."},
};

// The scripts in Japanese; the English names are the font lists' own.
struct CharsetName {
    // The same number that charsetScript takes, so the table and the fallback in charsetName
    // answer for one value.
    std::uint8_t charset;
    const char* japanese;
};
// The table may be incomplete: a character set with no row here gets the name the font lists give
// it, even in the Japanese interface.
constexpr std::array kCharsets{
    CharsetName{0, "欧文"},           CharsetName{128, "日本語"},     CharsetName{129, "ハングル"},
    CharsetName{134, "簡体字中国語"}, CharsetName{136, "繁体字中国語"}, CharsetName{161, "ギリシャ語"},
    CharsetName{162, "トルコ語"},     CharsetName{163, "ベトナム語"}, CharsetName{177, "ヘブライ語"},
    CharsetName{178, "アラビア語"},   CharsetName{186, "バルト言語"}, CharsetName{204, "キリル言語"},
    CharsetName{222, "タイ語"},       CharsetName{238, "中央ヨーロッパ言語"},
};
// clang-format on

}  // namespace

// An id other than 0 from GetLanguageId wins; at 0 the answer of GetKeyLangFnLG is cut to 16 bits
// and used instead. Nothing is stored here, so both are asked afresh at the next call.
std::uint16_t interfaceLanguage()
{
    const std::uint16_t chosen = GetLanguageId();
    return chosen ? chosen : static_cast<std::uint16_t>(GetKeyLangFnLG());
}

// Searches the table row by row and gives a copy of the text. Placeholders come back as they
// stand, so 3530 and 3531 still need formatting. The number is compared as given: for the tooltip
// of command 2401 the caller passes 2451.
std::string uiText(int number, std::uint16_t uiLanguage)
{
    const auto it =
        std::find_if(kTexts.begin(), kTexts.end(), [number](const UiText& t) { return t.number == number; });
    // An unknown number gives an empty string, so a caller can ask for numbers without a text,
    // such as 2473.
    if (it == kTexts.end()) return {};
    // A language other than Japanese gets the English text: 3522 gives 倍率 or "Zoom".
    return uiLanguage == kJapaneseInterface ? it->japanese : it->english;
}

// In Japanese 128 gives 日本語 from the table; in another language the table is passed over.
std::string charsetName(std::uint8_t charset, std::uint16_t uiLanguage)
{
    // Without a match the loop runs out and control falls through to the font lists' name below.
    if (uiLanguage == kJapaneseInterface)
        for (const CharsetName& c : kCharsets)
            if (c.charset == charset) return c.japanese;
    return platform::gdi::charsetScript(charset);
}

}  // namespace designer
