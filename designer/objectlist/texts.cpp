#include "designer/object_list.h"
#include "designer/scale_object.h"

#include "platform/text.h"

#include <map>

namespace designer {

namespace {

struct Text {
    int number;
    const char* utf8;
};

// The list's own texts, UTF-8 here and CP932 once read. Kind names keep
// to the kind column's 10 bytes, source names to the source column's 7.
constexpr Text kTexts[] = {
    {4055, "番号"},
    {4056, "種類"},
    {4057, "ソース"},
    {4058, "内容"},
    {4060, "文字列"},
    {4061, "バーコード"},
    {4062, "矩形"},
    {4063, "日付"},
    {4064, "期間"},
    {4065, "画像"},
    {4066, "カウンタ"},
    {4067, "計算"},
    {4068, "増減"},
    {4069, "合計"},
    {4070, "発行番号"},
    {4071, "単位番号"},
    {4072, "呼出"},
    {4073, "履歴"},
    {4074, "罫線"},
    {4075, "関数"},
    {4076, "円"},
    {4077, "多角形"},
    {4078, "計量"},
    {4079, "QRコード"},
    {4080, "PDF417"},
    {4081, "ジャンプ"},
    {4083, "サブラベル"},
    {4084, "条件参照"},
    {4085, "DataMatrix"},
    {4086, "分割セル"},
    {4087, "繰返し"},
    {4088, "戻り値"},
    {4089, "部品"},
    {4090, "挿入ラベル"},
    {4091, "直線"},
    {4100, "固定"},
    {4101, "入力"},
    {4102, "参照"},
    {4103, "結合"},
    {4104, "なし"},
    {4110, "カウンタ1"},
    {4111, "カウンタ2"},
    {4120, "全体"},
    {4121, "部分"},
    {4122, "後方"},
    {4123, "連結"},
    {4010, "先頭空白削除"},
    {4011, "末尾空白削除"},
    {4012, "前ゼロ埋め"},
    {4013, "前ゼロ削除"},
    {4014, "桁区切り挿入"},
    {4015, "桁区切り削除"},
    {4016, "大文字"},
    {4017, "小文字"},
    {4018, "半角変換"},
    {4019, "全角変換"},
    {4020, "右寄せ"},
    {4021, "左寄せ"},
    {4022, "ランダム文字"},
    {4030, "絶対値"},
    {4031, "整数丸め"},
    {4032, "10進→16進"},
    {4033, "16進→10進"},
    {4034, "10進→36進"},
    {4035, "36進→10進"},
    {4130, "モジュラス10/ウェイト2"},
    {4131, "モジュラス10/ウェイト3"},
    {4132, "モジュラス11"},
    {4133, "モジュラス16 (NW-7)"},
    {4134, "モジュラス43 (Code 39)"},
    {4135, "モジュラス7"},
    {4136, "7DR"},
    {4137, "モジュラス9"},
    {4138, "9DR"},
    {30171, "計量器"},
    {30172, "計量器2"},
    {30173, "ファイル"},
    {30174, "ファイルなし"},
    {30176, "(オブジェクトなし)"},
    {30177, "(%.1f,%.1f)-(%.1f,%.1f),%.1f度-%.1f度"},
    {30178, "%d点,(%.1f,%.1f)-(%.1f,%.1f)"},
    {30182, "常に"},
};

// The scale types and the first text of each type's model list (types 0
// and 3 share one), named as the scale dialog lists them on a Japanese
// installation.
struct ModelList {
    int type, first;
};
constexpr ModelList kModelLists[] = {{0, 4250}, {1, 4252}, {2, 4258}, {4, 4261},  {5, 4320}, {6, 4322},
                                     {7, 4350}, {8, 4550}, {9, 4554}, {10, 4556}, {11, 4600}};
constexpr std::int32_t kJapanese = 1041;
constexpr int kTextScaleTypes = 4040;

std::map<int, std::string> makeTexts()
{
    std::map<int, std::string> texts;
    for (const Text& t : kTexts) texts[t.number] = platform::text::cp932(t.utf8);
    for (int type = 0; type < kScaleTypes; ++type)
        texts[kTextScaleTypes + type] = platform::text::cp932(scaleTypeName(type));
    for (const ModelList& list : kModelLists)
        for (int model = 0; model < scaleModelCount(list.type, false, kJapanese); ++model)
            texts.try_emplace(list.first + model,
                              platform::text::cp932(scaleModelName(list.type, model, false, kJapanese)));
    return texts;
}

}  // namespace

const std::string& objectListText(int number)
{
    static const std::map<int, std::string> texts = makeTexts();
    static const std::string none;
    auto it = texts.find(number);
    return it == texts.end() ? none : it->second;
}

}  // namespace designer
