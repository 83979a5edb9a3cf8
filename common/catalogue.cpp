/*
 * Holds the numbered texts in a compile-time table and finds one by binary search. The search
 * relies on the table's order, which a static_assert checks during the build, so an entry inserted
 * out of place does not compile.
 */
#include "catalogue.h"

#include <algorithm>
#include <iterator>

namespace yvlib::catalogue {
namespace {

struct Entry {
    std::uint16_t number;
    const char* text;
};

// Sorted by number. File-dialog texts are the dialog's title, '|', and the
// file kinds in Qt's filter form.
constexpr Entry kTexts[] = {
    {4440, "システムプリンタ"},
    {4476, "(通常使うプリンタ)"},
    {30060, "Marquill ラベル発行システム"},
    {30078, "(詳細コード %d)"},
    {30089, "確認"},
    {38004, "フォーマットを開く|ラベルフォーマット (*.fmt *.FMT);;すべてのファイル (*)"},
    {38005, "データベースファイルを開く|データベースファイル (*.dbs *.DBS);;すべてのファイル (*)"},
    {38006,
     "画像ファイルを開く|画像ファイル (*.bmp *.gif *.jpg *.jpeg *.BMP *.GIF *.JPG *.JPEG);;すべてのファイル (*)"},
    {38012, "リンクするデータベースファイル|データベースファイル (*.dbs *.DBS);;すべてのファイル (*)"},
    {38013, "ファームウェアファイルを開く|ファームウェアファイル (*.bin *.BIN *.hex *.HEX);;すべてのファイル (*)"},
    {40003, "作業用のメモリを確保できませんでした。"},
    {40015, "ファイルの読み込みに失敗しました。"},
    {40016, "ファイルの書き込みに失敗しました。"},
    {40044, "一時ファイルを作成できませんでした。"},
    {40272, "このシステムではプリンタの一覧を取得できません。"},
    {50036, "ポートの設定を工場出荷時の値に戻します。よろしいですか？"},
    {50051, "カッターの動作回数をリセットします。よろしいですか？"},
};

// The comparison is strict, so two entries with the same number would still pass; text() would
// then return the first of them.
static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const Entry& a, const Entry& b) { return a.number < b.number; }));

}  // namespace

const char* text(std::uint16_t number)
{
    auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), number,
                               [](const Entry& e, std::uint16_t n) { return e.number < n; });
    // lower_bound gives the first entry not below number, which need not be a match: 30070 lands
    // on 30078 and yields nullptr.
    return it != std::end(kTexts) && it->number == number ? it->text : nullptr;
}

}  // namespace yvlib::catalogue
