/*
 * Turns one hand-written table of settings into a sorted list of rows, and uses a row's place in
 * that list as the shared index for held values, control values and error rows. HeldValues::load
 * reads the stored values in that order, ShownValue turns one into what its control displays, and
 * IsSettingChanged compares the controls with the held values again. SaveSettings checks the
 * input, brings the controls into their stored form and hands the rows to a writer, which commits
 * them together. After a save, ReloadSavedSettings reads the values back, so that the next
 * comparison starts from what was stored. The table steers these steps through its kind, compare,
 * held, check and save columns.
 */
#include "warehouse/settings/catalogue.h"

#include "platform/ini.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/startup.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/messages.h"
#include "warehouse/values/files.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <numeric>

namespace settings {
namespace {

// One row of the table; a numbered row stands for keys 1 to count, its
// element n placed in the save at save + n * stride.
struct Row {
    // Spelled both "SYSTEM" and "System" in the table; IndexOf ignores ASCII case, so either
    // spelling finds the row.
    const char* section;
    // For a numbered row this is only the stem: frame::StartupKeyName builds the key from section,
    // stem and number.
    const char* key;
    // Empty for a row without a control. Names are matched exactly by IndexOfControl, unlike
    // sections and keys.
    const char* control;
    // Index into PageCaptions(), or -1 for a row that stands on no page. Inserting a page caption
    // in the middle shifts the meaning of the numbers after it.
    int page;
    // Caption of the group box around the control; empty when there is none, and placeOf then
    // leaves that part out.
    const char* frame;
    const char* caption;  // numbered rows: one caption per element, joined by "|"
    Kind kind;
    // Index into kOptionLists, -1 for rows that offer no choices. List 8 is the exception:
    // OptionList builds it from held captions.
    int list;
    // Stands in for an empty held value when ShownValue fills an option list, a check box, a time
    // or the polling interval. The other kinds show the held text as it is, even when it is empty.
    const char* missing;
    // How IsSettingChanged weighs the control against the held value. With Number, "05" equals "5"
    // and an empty text equals "0"; with Code and Exact the texts must match character by
    // character.
    Compare compare;
    // Place in the change check; 0 leaves the row out of it. Numbers from 12 up are compared after
    // the daily close's step 6 may have been forced, so moving a row across 12 changes what
    // IsSettingChanged does before reaching it.
    int check;
    // Place in the save. For a numbered row it is the base, and element 1 already stands one
    // stride behind it.
    int save;
    // 0 marks a plain row, which gets number 0 and the save place as written.
    int count = 0;
    // A stride of 10 interleaves the numbered rows of step 13: DPITEM 1 to 3 go to 13010, 13020
    // and 13030, while ITEMMEMO 1 to 3 go to 13011, 13021 and 13031, each right behind the
    // daily-close step of the same number.
    int stride = 1;
    int maxLength = 0;
    // Hiding a control does not take its row out of the work: a hidden row with a check number is
    // still compared, and it is written unless it is Held::Kept.
    bool hidden = false;
    bool editable = false;
    // Handed to the writer as settingsFileFlag; set for the two precision settings.
    bool fileOnly = false;
    // Where HeldValues::load takes the value from. Held::Kept also keeps the row out of the save,
    // so the store's own value survives.
    Held held = Held::Startup;
    bool twoDigitControl = false;  // "txt_TitleMachine01" rather than an array
};

// Short names for the kinds and comparisons that recur in the table; the rarer ones are written
// out in their rows.
constexpr Kind O = Kind::Options;
constexpr Kind P = Kind::Path;
constexpr Kind C = Kind::Caption;
constexpr Kind I = Kind::Interval;
constexpr Compare NC = Compare::NoCase;
constexpr Compare EX = Compare::Exact;
constexpr Compare CD = Compare::Code;
constexpr Compare NU = Compare::Number;

// Frame captions shared by several rows. They also appear in the error text that placeOf composes,
// so a changed caption changes that message too.
constexpr const char* kSend = "実績データ送信設定";
constexpr const char* kTake = "指示データ受信設定";
constexpr const char* kGet = "実績データ取込設定";
constexpr const char* kPda = "PDA端末設定";
constexpr const char* kHx = "HX7000端末設定";

// In the order of the save; save places are step * 1000 + position.
const Row kRows[] = {
    // 1. [PATH]
    {.section = "PATH", .key = "IDESIGNATION", .control = "edt_IDesignation", .page = 0, .frame = kTake,
     .caption = "入庫指示データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 2, .save = 1001},
    {.section = "PATH", .key = "ODESIGNATION", .control = "edt_ODesignation", .page = 0, .frame = kTake,
     .caption = "出庫指示データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 2, .save = 1002},
    {.section = "PATH", .key = "IOGPATH", .control = "edt_G_IO_Path", .page = 11, .frame = "",
     .caption = "出庫指示データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4, .save = 1003},
    {.section = "PATH", .key = "IIGPATH", .control = "edt_G_II_Path", .page = 11, .frame = "",
     .caption = "入庫指示データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4, .save = 1004},
    {.section = "PATH", .key = "OIGPATH", .control = "edt_G_OI_Path", .page = 11, .frame = "",
     .caption = "入庫実績データ送信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4, .save = 1005},
    {.section = "PATH", .key = "OOGPATH", .control = "edt_G_OO_Path", .page = 11, .frame = "",
     .caption = "出庫実績データ送信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4, .save = 1006},
    {.section = "PATH", .key = "IOPERATE_COMBI", .control = "edt_IOperate_Combi", .page = 12, .frame = kSend,
     .caption = "実績データ送信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 2, .save = 1007},
    {.section = "PATH", .key = "IOPERATE", .control = "edt_IOperate", .page = 0, .frame = kSend,
     .caption = "入庫実績データ送信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 2, .save = 1008},
    {.section = "PATH", .key = "OOPERATE", .control = "edt_OOperate", .page = 0, .frame = kSend,
     .caption = "出庫実績データ送信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4, .save = 1009},
    {.section = "PATH", .key = "IINQUIRY", .control = "edt_IInquiry", .page = 2, .frame = "",
     .caption = "在庫データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4, .save = 1010},
    {.section = "PATH", .key = "GIOPERATE", .control = "edt_GIOperate", .page = 0, .frame = kGet,
     .caption = "入庫実績データ取込ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4,
     .save = 1030, .held = Held::FileText},
    {.section = "PATH", .key = "GOOPERATE", .control = "edt_GOOperate", .page = 0, .frame = kGet,
     .caption = "出庫実績データ取込ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4,
     .save = 1031, .held = Held::FileText},
    {.section = "PATH", .key = "OINQUIRY", .control = "edt_OInquiry", .page = 2, .frame = "",
     .caption = "在庫データ送信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4, .save = 1011},
    {.section = "PATH", .key = "ITEMPATH", .control = "edt_Item", .page = 2, .frame = "",
     .caption = "部品データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4, .save = 1012},
    // The two instruction-send paths have hidden boxes that are never
    // filled; the store keeps what it holds for them.
    {.section = "PATH", .key = "SIDESIGNATION", .control = "edt_SIDesignation", .page = 2, .frame = "",
     .caption = "入庫指示データ送信ファイル：", .kind = P, .list = -1, .missing = "", .compare = Compare::None, .check = 0,
     .save = 1013, .hidden = true, .held = Held::Kept},
    {.section = "PATH", .key = "SODESIGNATION", .control = "edt_SODesignation", .page = 2, .frame = "",
     .caption = "出庫指示データ送信ファイル：", .kind = P, .list = -1, .missing = "", .compare = Compare::None, .check = 0,
     .save = 1014, .hidden = true, .held = Held::Kept},
    {.section = "PATH", .key = "DEST1", .control = "txt_Dest1", .page = 2, .frame = "",
     .caption = "出庫先データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 6, .save = 1015},
    {.section = "PATH", .key = "SUPPLY1", .control = "txt_supply1", .page = 2, .frame = "",
     .caption = "仕入先データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 6, .save = 1016},
    {.section = "PATH", .key = "COMBINATION", .control = "edt_Combi", .page = 2, .frame = "",
     .caption = "配合指示データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 6, .save = 1017},
    {.section = "PATH", .key = "PRODUCT", .control = "edt_product", .page = 2, .frame = "",
     .caption = "生産指示データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 6, .save = 1018},
    {.section = "PATH", .key = "GOODS", .control = "edt_goods", .page = 2, .frame = "",
     .caption = "製品データ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 6, .save = 1019},
    {.section = "PATH", .key = "RELATION", .control = "edt_relation", .page = 2, .frame = "",
     .caption = "レシピデータ受信ファイル：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 6, .save = 1020},
    // 2. Terminal switches
    {.section = "INSHOWSET", .key = "RUHE", .control = "cmb_ruhe", .page = 10, .frame = kPda, .caption = "入荷照合：",
     .kind = O, .list = 8, .missing = "0", .compare = CD, .check = 17, .save = 2001, .editable = true},
    {.section = "OUTSHOWSET", .key = "CHUHE", .control = "cmb_chuhe", .page = 10, .frame = kPda, .caption = "出荷照合：",
     .kind = O, .list = 8, .missing = "0", .compare = CD, .check = 17, .save = 2002, .editable = true},
    {.section = "INSHOWSET", .key = "INLABEL", .control = "cmb_inlabel", .page = 10, .frame = kPda,
     .caption = "入庫ラベル発行：", .kind = O, .list = 12, .missing = "0", .compare = CD, .check = 17, .save = 2003},
    {.section = "OUTSHOWSET", .key = "OUTLABEL", .control = "cmb_outlabel", .page = 10, .frame = kPda,
     .caption = "出庫ラベル発行：", .kind = O, .list = 12, .missing = "0", .compare = CD, .check = 17, .save = 2004},
    {.section = "OUTSHOWSET", .key = "RESTLABEL", .control = "cmb_restlabel", .page = 10, .frame = kPda,
     .caption = "残数ラベル発行：", .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 17, .save = 2005},
    {.section = "INSHOWSET", .key = "INSTOCKDIS", .control = "cmb_InStock_Dis", .page = 10, .frame = kPda,
     .caption = "入庫倉庫画面：", .kind = O, .list = 11, .missing = "0", .compare = CD, .check = 17, .save = 2006,
     .editable = true},
    {.section = "OUTSHOWSET", .key = "OUTSTOCKDIS", .control = "cmb_OutStock_Dis", .page = 10, .frame = kPda,
     .caption = "出庫倉庫画面：", .kind = O, .list = 11, .missing = "0", .compare = CD, .check = 17, .save = 2007,
     .editable = true},
    // 3. The HX7000 terminals' keys, kept in t_sysconfig
    {.section = "SYSTEM", .key = "HX7K_RANDOM", .control = "Cmb_Hx7K_Seq", .page = 9, .frame = kHx,
     .caption = "ランダム配合：", .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 18, .save = 3001},
    {.section = "SYSTEM", .key = "HX7K_CHECKMODE", .control = "Cmb_Hx7K_Check", .page = 9, .frame = kHx,
     .caption = "検品設定：", .kind = O, .list = 13, .missing = "0", .compare = CD, .check = 18, .save = 3002,
     .editable = true},
    {.section = "SYSTEM", .key = "HX7K_OUTPUT", .control = "Cmb_Hx7K_OutPut", .page = 9, .frame = kHx,
     .caption = "配合後出荷：", .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 18, .save = 3003},
    {.section = "SYSTEM", .key = "HX7K_LOGIN", .control = "Cmb_Hx7K_LogIn", .page = 9, .frame = kHx,
     .caption = "ログイン画面設定：", .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 18, .save = 3004},
    // 4.
    {.section = "OUTSHOWSET", .key = "OMG", .control = "cmb_OMg", .page = 1, .frame = "", .caption = "出庫時の仕分：",
     .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 19, .save = 4001},
    // 5. Retention and precision, read from the file when the screen opens
    {.section = "SYSTEM", .key = "KEEPTIME", .control = "Cmb_KeepTime", .page = 1, .frame = "",
     .caption = "作業履歴の保存期間：", .kind = O, .list = 5, .missing = "0", .compare = NU, .check = 20, .save = 5001,
     .held = Held::ReadAtOpening},
    {.section = "SYSTEM", .key = "PRODUCEKEEPTIME", .control = "Cmb_PKeepTime", .page = 1, .frame = "",
     .caption = "生産指示の保存期間：", .kind = O, .list = 6, .missing = "0", .compare = NU, .check = 20, .save = 5002,
     .held = Held::ReadAtOpening},
    {.section = "SYSTEM", .key = "NUMPRECISION", .control = "Cmb_Precision", .page = 1, .frame = "",
     .caption = "数量の精度：", .kind = O, .list = 7, .missing = "0", .compare = NU, .check = 21, .save = 5003,
     .fileOnly = true, .held = Held::ReadAtOpening},
    {.section = "SYSTEM", .key = "GOODSNUMPRECISION", .control = "Cmb_Precision2", .page = 1, .frame = "",
     .caption = "製品構成数量の精度：", .kind = O, .list = 14, .missing = "0", .compare = NU, .check = 21, .save = 5004,
     .fileOnly = true, .held = Held::ReadAtOpening},
    {.section = "SYSTEM", .key = "FACTFROMIODETAIL", .control = "Chk_FACT_Method", .page = 3, .frame = "",
     .caption = "明細送信", .kind = Kind::Check, .list = -1, .missing = "0", .compare = Compare::CheckBox, .check = 1,
     .save = 5005},
    // 6. Column switches of the parts list
    {.section = "MEMOSET", .key = "UNITSHOW", .control = "Cmb_Unit", .page = 6, .frame = "", .caption = "単位：",
     .kind = O, .list = 1, .missing = "0", .compare = CD, .check = 22, .save = 6001},
    {.section = "MEMOSET", .key = "TARESHOW", .control = "Cmb_Tare", .page = 6, .frame = "", .caption = "風袋量：",
     .kind = O, .list = 1, .missing = "0", .compare = CD, .check = 22, .save = 6002},
    {.section = "MEMOSET", .key = "SUPSHOW", .control = "Cmb_Sup", .page = 6, .frame = "", .caption = "仕入先：",
     .kind = O, .list = 1, .missing = "0", .compare = CD, .check = 22, .save = 6003},
    {.section = "MEMOSET", .key = "BASELINESHOW", .control = "Cmb_baseLine", .page = 6, .frame = "",
     .caption = "基準在庫：", .kind = O, .list = 1, .missing = "0", .compare = CD, .check = 22, .save = 6004},
    {.section = "MEMOSET", .key = "CHECKKUBUNSHOW", .control = "Cmb_checkkubun", .page = 6, .frame = "",
     .caption = "棚卸区分：", .kind = O, .list = 1, .missing = "0", .compare = CD, .check = 22, .save = 6005},
    {.section = "MEMOSET", .key = "TRACKKUBUNSHOW", .control = "Cmb_trackkubun", .page = 6, .frame = "",
     .caption = "追跡区分：", .kind = O, .list = 1, .missing = "0", .compare = CD, .check = 22, .save = 6006},
    {.section = "MEMOSET", .key = "BAKSTOCKSHOW", .control = "Cmb_bakstock", .page = 6, .frame = "",
     .caption = "予備倉庫：", .kind = O, .list = 1, .missing = "0", .compare = CD, .check = 22, .save = 6007,
     .hidden = true},
    {.section = "MEMOSET", .key = "BAKCELLSHOW", .control = "Cmb_bakcell", .page = 6, .frame = "",
     .caption = "予備倉庫：", .kind = O, .list = 1, .missing = "0", .compare = CD, .check = 22, .save = 6008,
     .hidden = true},
    {.section = "MEMOSET", .key = "ITEMSHOW", .control = "Cmb_itemmemo", .page = 6, .frame = "",
     .caption = "備考1：|備考2：|備考3：|備考4：|備考5：", .kind = O, .list = 1, .missing = "0", .compare = CD, .check = 22,
     .save = 6008, .count = 5},
    // 7. Hidden handling units of the terminals
    {.section = "INSHOWSET", .key = "INPUTSET", .control = "Cmb_InSet", .page = 10, .frame = kPda,
     .caption = "入庫作業方式設定：", .kind = O, .list = 4, .missing = "0", .compare = CD, .check = 23, .save = 7001,
     .hidden = true},
    {.section = "OUTSHOWSET", .key = "OUTPUTSET", .control = "Cmb_OutSet", .page = 10, .frame = kPda,
     .caption = "出庫作業方式設定：", .kind = O, .list = 4, .missing = "0", .compare = CD, .check = 23, .save = 7002,
     .hidden = true},
    // 8. The terminals' warehouse lists
    {.section = "TitleMachine", .key = "TitleMachine", .control = "txt_TitleMachine", .page = 10, .frame = kPda,
     .caption = "1号機：|2号機：|3号機：|4号機：|5号機：|6号機：|7号機：|8号機：|9号機：|10号機：",
     .kind = Kind::Warehouses, .list = -1, .missing = "", .compare = EX, .check = 24, .save = 8000, .count = 10,
     .maxLength = 200, .twoDigitControl = true},
    // 9.
    {.section = "MEMOSET", .key = "TXT_DEST", .control = "txt_dest", .page = 8, .frame = "", .caption = "出庫先名称：",
     .kind = C, .list = -1, .missing = "", .compare = EX, .check = 25, .save = 9001, .maxLength = 50},
    {.section = "MEMOSET", .key = "TXT_SUP", .control = "txt_Sup", .page = 8, .frame = "", .caption = "仕入先名称：",
     .kind = C, .list = -1, .missing = "", .compare = NC, .check = 5, .save = 9002, .maxLength = 50},
    // 12. Under the section name "System"
    {.section = "System", .key = "ATOCHECK", .control = "", .page = -1, .frame = "", .caption = "",
     .kind = Kind::HeldOnly, .list = -1, .missing = "0", .compare = Compare::None, .check = 0, .save = 12001},
    // Shown, with the two result files it polls for, so that the result-file
    // import is set up on the screen rather than in the file.
    {.section = "System", .key = "TIMER", .control = "edt_Timer", .page = 0, .frame = kGet,
     .caption = "自動取込ポーリング間隔：", .kind = I, .list = -1, .missing = "0", .compare = NU, .check = 7,
     .save = 12002, .maxLength = 5},
    {.section = "System", .key = "SKIPSET", .control = "cmb_Skip", .page = 2, .frame = "",
     .caption = "テキストファイルから読み込む時にタイトル行をスキップする:", .kind = O, .list = 2, .missing = "0",
     .compare = CD, .check = 8, .save = 12003},
    // 13. Per number n: the daily-close step, then the memos' words and switches
    {.section = "DAYPROCESS", .key = "DPITEM", .control = "Cmb_DPItem", .page = 3, .frame = "",
     .caption = "作業履歴登録：|入庫作業日報発行：|出庫作業日報発行：|在庫データ送信：|入出庫実績送信：|作業指示実績消去：|"
                "データベースのバックアップ：|入庫未完成指示リスト:|出庫未完成指示リスト:|欠品リスト発行：",
     .kind = O, .list = 0, .missing = "1", .compare = CD, .check = 12, .save = 13000, .count = 10, .stride = 10},
    {.section = "MEMOSET", .key = "ITEMMEMO", .control = "edt_ItemMemo", .page = 4, .frame = "",
     .caption = "部品項目名称①：|部品項目名称②：|部品項目名称③：|部品項目名称④：|部品項目名称⑤：", .kind = C, .list = -1,
     .missing = "", .compare = EX, .check = 12, .save = 13001, .count = 5, .stride = 10, .maxLength = 50},
    {.section = "INSHOWSET", .key = "INPUTSHOW", .control = "Cmb_InShow", .page = 7, .frame = "",
     .caption = "入庫項目名称①：|入庫項目名称②：|入庫項目名称③：|入庫項目名称④：", .kind = O, .list = 1, .missing = "0",
     .compare = CD, .check = 12, .save = 13002, .count = 4, .stride = 10},
    {.section = "OUTSHOWSET", .key = "OUTPUTSHOW", .control = "Cmb_OutShow", .page = 7, .frame = "",
     .caption = "出庫項目名称①：|出庫項目名称②：|出庫項目名称③：|出庫項目名称④：", .kind = O, .list = 1, .missing = "0",
     .compare = CD, .check = 12, .save = 13003, .count = 4, .stride = 10},
    {.section = "MEMOSET", .key = "INPUTMEMO", .control = "edt_InputMemo", .page = 5, .frame = "",
     .caption = "入庫項目名称①：|入庫項目名称②：|入庫項目名称③：|入庫項目名称④：", .kind = C, .list = -1, .missing = "",
     .compare = EX, .check = 12, .save = 13004, .count = 4, .stride = 10, .maxLength = 50},
    {.section = "MEMOSET", .key = "OUTPUTMEMO", .control = "edt_OutputMemo", .page = 5, .frame = "",
     .caption = "出庫項目名称①：|出庫項目名称②：|出庫項目名称③：|出庫項目名称④：", .kind = C, .list = -1, .missing = "",
     .compare = EX, .check = 12, .save = 13005, .count = 4, .stride = 10, .maxLength = 50},
    // 14. Field captions
    {.section = "MEMOSET", .key = "ITEMCODE", .control = "edt_ItemCode", .page = 8, .frame = "",
     .caption = "部品コード：", .kind = C, .list = -1, .missing = "", .compare = NC, .check = 9, .save = 14001,
     .maxLength = 50},
    {.section = "MEMOSET", .key = "ITEMTYPE", .control = "edt_ItemType", .page = 8, .frame = "", .caption = "部品型式：",
     .kind = C, .list = -1, .missing = "", .compare = NC, .check = 9, .save = 14002, .maxLength = 50},
    {.section = "MEMOSET", .key = "ITEMNAME", .control = "edt_ItemName", .page = 8, .frame = "", .caption = "部品：",
     .kind = C, .list = -1, .missing = "", .compare = NC, .check = 9, .save = 14003, .maxLength = 50},
    {.section = "MEMOSET", .key = "ORDERNO", .control = "edt_orderno", .page = 8, .frame = "",
     .caption = "伝票項目名称：", .kind = C, .list = -1, .missing = "", .compare = NC, .check = 9, .save = 14004,
     .maxLength = 50},
    {.section = "MEMOSET", .key = "GROUPNO", .control = "edt_groupno", .page = 8, .frame = "",
     .caption = "グループ項目名称：", .kind = C, .list = -1, .missing = "", .compare = NC, .check = 9, .save = 14005,
     .maxLength = 50},
    {.section = "MEMOSET", .key = "PERIOD", .control = "edt_period", .page = 8, .frame = "",
     .caption = "有効期限項目名称：", .kind = C, .list = -1, .missing = "", .compare = NC, .check = 9, .save = 14006,
     .maxLength = 50},
    {.section = "MEMOSET", .key = "TXT_LOTNO", .control = "txt_lotno", .page = 8, .frame = "",
     .caption = "ﾛｯﾄ/ｼﾘｱﾙNo名称：", .kind = C, .list = -1, .missing = "", .compare = EX, .check = 26, .save = 14007,
     .maxLength = 50},
    // 15. Result export and instruction import modes
    {.section = "FACTGETSET", .key = "METHODOUT", .control = "Cmb_FACT_method", .page = 3, .frame = "",
     .caption = "実績送信と消去方式：", .kind = O, .list = 3, .missing = "1", .compare = CD, .check = 10, .save = 15001},
    {.section = "FACTGETSET", .key = "OICONTENT", .control = "Cmb_OinMode", .page = 0, .frame = kSend,
     .caption = "入庫実績送信内容：", .kind = O, .list = 9, .missing = "0", .compare = CD, .check = 10, .save = 15002},
    {.section = "FACTGETSET", .key = "OOCONTENT", .control = "Cmb_OOutMode", .page = 0, .frame = kSend,
     .caption = "出庫実績送信内容：", .kind = O, .list = 9, .missing = "0", .compare = CD, .check = 10, .save = 15003},
    {.section = "FACTGETSET", .key = "OIWRMODE", .control = "Cmb_OinWrMode", .page = 0, .frame = kSend,
     .caption = "送信方式：", .kind = O, .list = 10, .missing = "0", .compare = CD, .check = 10, .save = 15004},
    {.section = "FACTGETSET", .key = "OIWRMODE_COMBI", .control = "Cmb_OinWrMode_Combi", .page = 12, .frame = kSend,
     .caption = "送信方式：", .kind = O, .list = 10, .missing = "0", .compare = CD, .check = 10, .save = 15005},
    {.section = "FACTGETSET", .key = "OOWRMODE", .control = "Cmb_OoutWrMode", .page = 0, .frame = kSend,
     .caption = "送信方式：", .kind = O, .list = 10, .missing = "0", .compare = CD, .check = 10, .save = 15006},
    {.section = "FACTGETSET", .key = "IIPMODE", .control = "Cmb_IiPMode", .page = 0, .frame = kTake,
     .caption = "入庫指示データ受信方式：", .kind = O, .list = 10, .missing = "0", .compare = CD, .check = 10, .save = 15007},
    {.section = "FACTGETSET", .key = "IOPMODE", .control = "Cmb_IoPMode", .page = 0, .frame = kTake,
     .caption = "出庫指示データ受信方式：", .kind = O, .list = 10, .missing = "0", .compare = CD, .check = 10, .save = 15008},
    {.section = "FACTGETSET", .key = "OIGCONTENT", .control = "Cmb_GOinMode", .page = 11, .frame = "",
     .caption = "入庫実績送信内容：", .kind = O, .list = 9, .missing = "0", .compare = CD, .check = 10, .save = 15009},
    {.section = "FACTGETSET", .key = "OOGCONTENT", .control = "Cmb_GOOutMode", .page = 11, .frame = "",
     .caption = "出庫実績送信内容：", .kind = O, .list = 9, .missing = "0", .compare = CD, .check = 10, .save = 15010},
    {.section = "FACTGETSET", .key = "OIGWRMODE", .control = "Cmb_GOinWrMode", .page = 11, .frame = "",
     .caption = "送信方式：", .kind = O, .list = 10, .missing = "0", .compare = CD, .check = 10, .save = 15011},
    {.section = "FACTGETSET", .key = "OOGWRMODE", .control = "Cmb_GOoutWrMode", .page = 11, .frame = "",
     .caption = "送信方式：", .kind = O, .list = 10, .missing = "0", .compare = CD, .check = 10, .save = 15012},
    {.section = "FACTGETSET", .key = "IIGPMODE", .control = "Cmb_GIiPMode", .page = 11, .frame = "",
     .caption = "入庫指示データ受信方式：", .kind = O, .list = 10, .missing = "0", .compare = CD, .check = 10, .save = 15013},
    {.section = "FACTGETSET", .key = "IOGPMODE", .control = "Cmb_GIoPMode", .page = 11, .frame = "",
     .caption = "出庫指示データ受信方式：", .kind = O, .list = 10, .missing = "0", .compare = CD, .check = 10, .save = 15014},
    {.section = "FACTGETSET", .key = "CIPMODE", .control = "Cmb_CiPMode", .page = 1, .frame = "",
     .caption = "出庫指示（配合）を纏める：", .kind = O, .list = 15, .missing = "0", .compare = CD, .check = 10, .save = 15015},
    // 16. [SYSTEM] switches, time and intervals
    {.section = "SYSTEM", .key = "TRACK", .control = "Cmb_Track", .page = 1, .frame = "", .caption = "部品追跡管理：",
     .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 13, .save = 16001},
    {.section = "SYSTEM", .key = "DAYPROCTIME", .control = "Dtp_DayProcTime", .page = 3, .frame = "",
     .caption = "自動日次処理開始時間：", .kind = Kind::Time, .list = -1, .missing = "00:00", .compare = EX, .check = 14,
     .save = 16002},
    {.section = "SYSTEM", .key = "WATCH", .control = "cmb_Watch", .page = 0, .frame = kTake,
     .caption = "入出庫指示データ受信監視：", .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 16, .save = 16003},
    {.section = "SYSTEM", .key = "FACTWATCH", .control = "cmb_FactWatch", .page = 0, .frame = kSend,
     .caption = "入出庫実績データ送信監視：", .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 16, .save = 16004},
    {.section = "SYSTEM", .key = "WATCHTIMER", .control = "edt_WatchTimer", .page = 0, .frame = kTake,
     .caption = "監視間隔：", .kind = I, .list = -1, .missing = "", .compare = NU, .check = 15, .save = 16005,
     .maxLength = 3},
    {.section = "SYSTEM", .key = "FACTWATCH_COMBI", .control = "cmb_FactWatch_Combi", .page = 12, .frame = kSend,
     .caption = "実績データ送信監視：", .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 3, .save = 16006},
    {.section = "SYSTEM", .key = "FACTWATCHTIMER_COMBI", .control = "edt_FactWatchTimer_Combi", .page = 12,
     .frame = kSend, .caption = "監視間隔：", .kind = I, .list = -1, .missing = "", .compare = NU, .check = 15,
     .save = 16007, .maxLength = 3},
    {.section = "SYSTEM", .key = "FACTWATCHTIMER", .control = "edt_FactWatchTimer", .page = 0, .frame = kSend,
     .caption = "監視間隔：", .kind = I, .list = -1, .missing = "", .compare = NU, .check = 15, .save = 16008,
     .maxLength = 3},
    {.section = "SYSTEM", .key = "AUTOPROC", .control = "Cmb_Auto", .page = 3, .frame = "", .caption = "自動日次処理：",
     .kind = O, .list = 2, .missing = "0", .compare = CD, .check = 16, .save = 16009},
    // 17.
    {.section = "PATH", .key = "BACKUP", .control = "Txt_BackPath", .page = 3, .frame = "",
     .caption = "バックアップ先パス名：", .kind = P, .list = -1, .missing = "", .compare = NC, .check = 4, .save = 17001},
};

// Addressed by position through Row::list, so a new list belongs at the end and the empty slot 8
// has to stay. An option's code is the text in front of "：" and need not equal its position: list
// 3 starts at 1 and list 14 goes 0, 3, 6, 8. The meaning of "0" differs as well: in list 0 it
// means the step is carried out, in list 2 that it is not.
const std::vector<std::vector<const char*>> kOptionLists = {
    {"0：処理する", "1：処理しない"},
    {"0：表示する", "1：表示しない"},
    {"0：しない", "1：する"},
    {"1：全てのデータ", "2：実績のあるデータ", "3：完了した伝票", "4：実績のある伝票", "5：欠品しないデータ"},
    {"0：バラ", "1：ケースとバラ", "2：ケース"},
    {"0：一年", "1：二年", "2：三年"},
    {"0：一年", "1：二年", "2：三年"},
    {"0：無", "1：1位", "2：2位", "3：3位", "4：4位", "5：5位", "6：6位"},
    {},  // the check scans name the held captions
    {"0：全てのデータ", "1：予約のデータ", "2：緊急のデータ"},
    {"0：追加", "1：上書"},
    {"0：表示しない", "1：表示する"},
    {"0：しない", "1：PDA発行", "2：PC発行"},
    {"0：しない", "1：原料コード", "2：原料コード＋有効期限"},
    {"0：無", "3：3位", "6：6位", "8：8位"},
    {"0：纏め出庫(生産指示)", "1：纏め出庫(原料)", "2：纏め出庫しない"},
};

// Cuts the n-th caption, counted from 1, out of a text joined by "|". For "a|b|c" and n = 2 the
// loop moves begin from 0 to 2 and the result is "b". The text must hold at least n captions: past
// the last bar find gives npos, and adding 1 wraps begin round to 0, the first caption again.
std::string nthCaption(const char* captions, int n)
{
    std::string all = captions;
    std::size_t begin = 0;
    for (int i = 1; i < n; ++i) begin = all.find('|', begin) + 1;
    // For the last caption find gives npos; the huge length that results is cut by substr at the
    // end of the text.
    return all.substr(begin, all.find('|', begin) - begin);
}

// Unfolds the table into one Setting per key and sorts them by save place. A row with count 5
// becomes five settings with numbers 1 to 5, a plain row becomes one with number 0.
std::vector<Setting> expand()
{
    std::vector<Setting> out;
    for (const Row& r : kRows) {
        // A plain row still needs one pass, so a count of 0 is read as one run.
        const int runs = r.count > 0 ? r.count : 1;
        for (int n = 1; n <= runs; ++n) {
            Setting s;
            const int number = r.count > 0 ? n : 0;
            s.section = r.section;
            s.key = frame::StartupKeyName(r.section, r.key, number);
            s.control = r.control;
            // Two ways to address a numbered control: either the number becomes part of the name
            // ("txt_TitleMachine01" to "txt_TitleMachine10"), with index left at its default, or
            // the name stays and index carries the number.
            if (r.twoDigitControl) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%02d", n);
                s.control += digits;
            } else {
                // Plain rows get index 0 here, which is what a lookup of an unnumbered control has
                // to match.
                s.index = number;
            }
            s.page = r.page;
            s.frame = r.frame;
            s.caption = number ? nthCaption(r.caption, n) : r.caption;
            s.kind = r.kind;
            s.list = r.list;
            s.missing = r.missing;
            s.compare = r.compare;
            s.checkRow = r.check;
            // With number 0 the save place is taken as written. ITEMSHOW, with base 6008 and
            // stride 1, fills 6009 to 6013, directly behind BAKCELLSHOW at 6008.
            s.saveOrder = r.save + number * r.stride;
            s.maxLength = r.maxLength;
            s.hidden = r.hidden;
            s.editable = r.editable;
            s.fileOnly = r.fileOnly;
            s.held = r.held;
            out.push_back(std::move(s));
        }
    }
    // The table's order is not yet the save order: GIOPERATE with 1030 is written between 1010 and
    // 1011 but has to follow RELATION at 1020, and the numbered rows of step 13 must be
    // interleaved. A stable sort keeps rows with an equal place in table order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Setting& a, const Setting& b) { return a.saveOrder < b.saveOrder; });
    return out;
}

// The rows in the order of the change check.
const std::vector<std::size_t>& checkOrder()
{
    // Built once, on the first call; the catalogue does not change afterwards, so the row numbers
    // stay valid.
    static const std::vector<std::size_t> order = [] {
        const auto& c = Catalogue();
        std::vector<std::size_t> o(c.size());
        std::iota(o.begin(), o.end(), 0);
        // Stable, so rows sharing a check number stay in save order. The numbered rows of step 13
        // all have check number 12 and are therefore compared interleaved, as they are saved.
        std::stable_sort(o.begin(), o.end(), [&](std::size_t a, std::size_t b) { return c[a].checkRow < c[b].checkRow; });
        // Rows with check number 0 have nothing to compare: the two kept instruction-send paths
        // and ATOCHECK, which has no control.
        o.erase(std::remove_if(o.begin(), o.end(), [&](std::size_t i) { return c[i].checkRow == 0; }), o.end());
        return o;
    }();
    return order;
}

// Compares names without regard to ASCII letter case. The bytes of UTF-8 characters lie outside a
// to z and must match exactly.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

// ASCII letters upper-cased; other characters (UTF-8) as they are.
std::string upper(std::string s)
{
    // The range test keeps the bytes of multi-byte characters untouched, which a locale-dependent
    // conversion might not.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::int32_t number(const std::string& s)
{
    return platform::ini::leadingInt(s);
}

// The number at the start of a text with its fraction (0 when there is
// none), written back shortest: "05" gives "5", "0.50" gives "0.5".
double decimal(const std::string& s)
{
    // Only leading blanks are skipped. A text that is empty or all blanks counts as 0.
    std::size_t at = s.find_first_not_of(' ');
    if (at == std::string::npos) return 0;
    // The comparison yields 1 for a sign and 0 otherwise, so end starts at the first character
    // that can be a digit.
    std::size_t end = at + (s[at] == '+' || s[at] == '-');
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    // The scan stops at the first character that is neither a digit nor the one decimal point. An
    // exponent is thus not read: "1e5" gives 1.
    if (end < s.size() && s[end] == '.')
        for (++end; end < s.size() && s[end] >= '0' && s[end] <= '9';) ++end;
    double v = 0;
    // from_chars accepts a leading minus but no plus, so a plus is stepped over. When there are no
    // digits or the number is out of range, v is left at 0.
    std::from_chars(s.data() + at + (s[at] == '+'), s.data() + end, v);
    return v;
}

// Brings a typed number into one form, so that equal values are stored as equal texts.
std::string decimalText(const std::string& s)
{
    char text[32];
    // to_chars writes the fewest digits that read back as the same double and adds no terminating
    // zero, hence the string is built from both ends.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, decimal(s));
    return ec == std::errc() ? std::string(text, end) : "0";
}


// An empty text passes, because all_of holds for no characters. Callers rely on it or rule it out
// themselves: SaveSettings later fills an empty interval, while FormatWarehouseList tests for
// emptiness first.
bool digitsOnly(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits, and for the polling interval one decimal point among them.
bool intervalText(const Setting& s, const std::string& text)
{
    // Only the polling interval may have a fraction; for the watch intervals a point is refused
    // like any other character that is no digit.
    if (s.key != "TIMER") return digitsOnly(text);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return digitsOnly(text);
    // Either side of the point may be empty, so ".5" and "5." pass, but the length test refuses a
    // lone ".". In "1.2.3" the second point falls into the right-hand part and fails the digit
    // test there.
    return text.size() > 1 && digitsOnly(text.substr(0, point)) && digitsOnly(text.substr(point + 1));
}

// Removes trailing blanks only; tabs and full-width spaces stay.
std::string rtrim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// "23:30" of a stored time ("23:30:00" too); "00:00" when it is none.
std::string pickerTime(const std::string& stored)
{
    // The results are checked by the count sscanf returns, so a text with fewer than three parts
    // falls back to midnight whatever was already read.
    int h = 0, m = 0;
    char colon = 0;
    // Seconds behind the minutes are ignored because the format ends with the minutes. "9:5"
    // passes and comes out as "09:05"; "24:00" fails the hour range and gives "00:00".
    if (std::sscanf(stored.c_str(), "%d%c%d", &h, &colon, &m) != 3 || colon != ':' || h < 0 || h > 23 || m < 0 ||
        m > 59)
        return "00:00";
    // The range test above limits the result to five characters, well within the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", h, m);
    return text;
}

using values::kDigitsOnly;
// Heads the list of refused terminals that SaveSettings composes.
constexpr const char* kNoSuchWarehouse = "設定した号機を利用できません。";

// Names where a setting is found on the screen, for error messages. The polling interval gives
// "部品送受信設定 / 実績データ取込設定 / 自動取込ポーリング間隔：".
std::string placeOf(const Setting& s)
{
    const auto& pages = PageCaptions();
    // A row on no page has page -1 and must not reach the index.
    std::string place = s.page >= 0 ? pages[static_cast<std::size_t>(s.page)] : std::string();
    if (!s.frame.empty()) place += " / " + s.frame;
    return place + " / " + s.caption;
}

}  // namespace

// The positions in this list are what Values, HeldValues and errorRow are indexed by, so it is
// built once and never altered. Code that fills a Values must give it one entry per row, in this
// order.
const std::vector<Setting>& Catalogue()
{
    static const std::vector<Setting> rows = expand();
    return rows;
}

// Finds a row by section and key, or gives npos. The loose comparison lets "SYSTEM" find the rows
// stored under "System".
std::size_t IndexOf(const std::string& section, const std::string& key)
{
    const auto& c = Catalogue();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (sameName(c[i].section, section) && sameName(c[i].key, key)) return i;
    return npos;
}

// Finds a row by its control, or gives npos. The numbered terminal lists carry their number in the
// name, so they are looked up by the full name rather than by an index.
std::size_t IndexOfControl(const std::string& control, int index)
{
    const auto& c = Catalogue();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].control == control && c[i].index == index) return i;
    return npos;
}

// The order is the page number used in the table, 0 to 12.
const std::vector<std::string>& PageCaptions()
{
    static const std::vector<std::string> pages = {
        "部品送受信設定",     "その他の設定",       "送受信ファイル設定", "日次処理設定", "部品項目名称設定",
        "入出庫項目名称設定", "部品項目表示設定",   "入出庫項目表示設定", "その他項目名称設定",
        "HX7000端末設定",     "HT端末設定",         "製品送受信設定",     "配合送信設定"};
    return pages;
}

// Reads one value per catalogue row, from the settings already loaded in the program or straight
// from the file, as the row's held column says.
HeldValues HeldValues::load(const frame::StartupSettings& program, const std::string& file)
{
    HeldValues h;
    for (const Setting& s : Catalogue()) {
        // Each case has to append exactly one value. A new kind of Held without its own case would
        // append none, and the values behind it would belong to the wrong rows.
        switch (s.held) {
            case Held::Startup:
                h.values_.push_back(program.text(s.section, s.key));
                break;
            case Held::ReadAtOpening:
                // Asked for as a number, with "0" as the default for a missing key. These rows
                // come from the file at this moment and not from the program's loaded settings.
                h.values_.push_back(
                    frame::ReadSettingOrDefault(s.section, s.key, frame::kNumberMode, "0", file).text());
                break;
            case Held::FileText:
                h.values_.push_back(frame::ReadSetting(s.section, s.key, frame::kTextMode, file).text());
                break;
            case Held::Kept:
                // The empty entry only holds the row's place; ShownValue and SaveSettings both
                // pass over Held::Kept rows.
                h.values_.emplace_back();
                break;
        }
    }
    return h;
}

// Gives the choices of a list, or none for a number outside the table, such as the -1 of rows
// without options.
std::vector<std::string> OptionList(int list, const HeldValues& held)
{
    // The scan choices name the part code and the lot as the user has captioned them. With the
    // captions "部品コード" and "ロットNo" the third choice reads "2：部品コード+ロットNo照合". The held captions are
    // used, so a caption edited on the screen shows up here only once it has been saved and
    // reloaded.
    if (list == 8) {
        const std::string code = held[IndexOf("MEMOSET", "ITEMCODE")];
        const std::string lot = held[IndexOf("MEMOSET", "TXT_LOTNO")];
        return {"0：しない", "1：" + code + "照合", "2：" + code + "+" + lot + "照合"};
    }
    if (list < 0 || list >= static_cast<int>(kOptionLists.size())) return {};
    const auto& options = kOptionLists[static_cast<std::size_t>(list)];
    return {options.begin(), options.end()};
}

// Works out what the control of a row shows for its held value. The row must be a valid catalogue
// index. The result may differ in form from the held text, as with a time or a value that fell
// back to its default.
Shown ShownValue(std::size_t row, const HeldValues& held)
{
    const Setting& s = Catalogue()[row];
    Shown shown;
    // These rows give the screen nothing: the result stays as constructed.
    if (s.held == Held::Kept || s.kind == Kind::HeldOnly) return shown;
    const std::string value = held[row].empty() ? s.missing : held[row];
    switch (s.kind) {
        case Kind::Options: {
            shown.options = OptionList(s.list, held);
            // Trailing blanks of a stored code would keep it from matching the start of an option.
            const std::string wanted = rtrim(value);
            // Takes the first option that starts with the stored code, "1" finding "1：する". The
            // code is compared without its "：", so this depends on no code being the start of an
            // earlier option's code: with a "10：" in front of "1：", a stored "1" would select the
            // wrong one.
            for (std::size_t i = 0; i < shown.options.size() && shown.selected < 0; ++i)
                if (shown.options[i].compare(0, wanted.size(), wanted) == 0) shown.selected = static_cast<int>(i);
            // A stored code that no option has is added as a choice of its own and selected, so
            // the control shows what is stored instead of a different setting. A retention period
            // of "5" becomes the fourth entry of list 5, with index 3.
            if (shown.selected < 0) {
                shown.options.push_back(wanted);
                shown.selected = static_cast<int>(shown.options.size()) - 1;
            }
            break;
        }
        case Kind::Check:
            // Only 1 ticks the box; other numbers show it unticked.
            shown.text = number(value) == 1 ? "1" : "0";
            break;
        case Kind::Time:
            shown.text = pickerTime(value);
            break;
        case Kind::Interval:
            // The polling interval shows its number; the others as stored.
            shown.text = s.key == "TIMER" ? decimalText(value) : held[row];
            break;
        default:
            // Paths, captions and warehouse lists appear exactly as held.
            shown.text = held[row];
            break;
    }
    return shown;
}

// Gives the control's value in the form that is compared and stored: for an option list the code
// out of the chosen text, otherwise the text itself.
std::string ControlValue(std::size_t row, const Values& controls)
{
    const Setting& s = Catalogue()[row];
    return s.kind == Kind::Options ? values::ComboCode(controls[row]) : controls[row];
}

// Tells whether results could be removed without a work history being kept: daily-close step 1 is
// off, while step 6 is on or one of the two result-sending watches is on.
bool DeletesWithHistoryOff(const Values& controls)
{
    // Looked up once, by the names and numbers in the table. The indexes are used directly, so
    // renaming one of these controls in the table means renaming it here as well.
    static const std::size_t history = IndexOfControl("Cmb_DPItem", 1), cleanup = IndexOfControl("Cmb_DPItem", 6),
                             watch = IndexOfControl("cmb_FactWatch"),
                             mixingWatch = IndexOfControl("cmb_FactWatch_Combi");
    // The daily-close steps use list 0, where code "0" means the step runs. History is being
    // written, so there is nothing to warn about.
    if (ControlValue(history, controls) == "0") return false;
    // The codes point in opposite directions: "0" switches the cleanup on, while for the watches
    // "0" is off and anything else is on.
    return ControlValue(cleanup, controls) == "0" || ControlValue(watch, controls) != "0" ||
           ControlValue(mixingWatch, controls) != "0";
}

// Looks for the first control that differs from its held value and stops there. It can also change
// the controls: from check number 12 on, a running step 1 or step 5 of the daily close forces step
// 6 to run, and step6Locked reports this. If an earlier row differs, the function returns before
// that point, with step 6 untouched and the flag not set.
Check IsSettingChanged(Values& controls, const HeldValues& held)
{
    static const std::size_t step1 = IndexOfControl("Cmb_DPItem", 1), step5 = IndexOfControl("Cmb_DPItem", 5),
                             step6 = IndexOfControl("Cmb_DPItem", 6);
    const auto& c = Catalogue();
    Check result;
    for (std::size_t row : checkOrder()) {
        const Setting& s = c[row];
        // Must come before step 6 is compared, so that the forced value counts. With step 1 at
        // "0", step 6 chosen as "1" and held as "1", the control is first set to "0：処理する" and then
        // found to differ. The condition is tested again on later rows until it locks, which gives
        // the same answer since steps 1 and 5 are not altered here.
        if (s.checkRow >= 12 && !result.step6Locked) {
            const bool lock = ControlValue(step1, controls) == "0" || ControlValue(step5, controls) == "0";
            // The whole option text is assigned, not the bare code, because Values holds what the
            // control shows.
            if (lock) controls[step6] = OptionList(0, held).front();
            result.step6Locked = lock;
        }
        const std::string value = ControlValue(row, controls);
        bool differs = false;
        switch (s.compare) {
            case Compare::NoCase:
                // Paths and most field captions count as unchanged when only the case of ASCII
                // letters differs.
                differs = upper(value) != upper(held[row]);
                break;
            case Compare::Exact:
            case Compare::Code:
                differs = value != held[row];
                break;
            case Compare::Number:
                // Compares amounts, not spellings, so "0.50" and "0.5" are equal and so are an
                // empty box and "0".
                differs = decimal(value) != decimal(held[row]);
                break;
            case Compare::CheckBox:
                // A ticked box is held as 1 and a clear one as 0; any other held number differs
                // from both states.
                differs = number(held[row]) != (value == "1" ? 1 : 0);
                break;
            case Compare::None:
                break;
        }
        if (differs) {
            result.changed = true;
            return result;
        }
    }
    return result;
}

// Passes on everything gathered in writes_ in a single call, and its result decides whether
// SaveSettings reports success.
bool StoreWriter::commit()
{
    return frame::WriteSettings(writes_, file_);
}

// Fetches the warehouse numbers that a terminal's list may name. No value means the query failed,
// which callers can tell from an empty list, meaning there are no warehouses.
std::optional<std::vector<std::string>> WarehouseNumbers()
{
    stores::Cls_Stock stock;
    // The rows are read from the program's query result file below, so this call has to come first
    // and succeed.
    if (stock.GetStockInfo(false) < 0) return std::nullopt;
    std::vector<std::string> numbers;
    for (const std::string& line : frame::QueryResultLines(frame::program().paths.queryResultFile)) {
        std::string no = frame::NthField(line, 1, "\t");
        // Blanks around the number are cut off because FormatWarehouseList compares whole texts. A
        // blank field becomes an empty string and keeps its place.
        const std::size_t b = no.find_first_not_of(' '), e = no.find_last_not_of(' ');
        numbers.push_back(b == std::string::npos ? std::string() : no.substr(b, e - b + 1));
    }
    return numbers;
}

// Checks a comma-separated list against the known warehouses and rewrites it with two-digit
// numbers: "1, 2" becomes "01,02" if both exist. One unknown part makes it return false, and list
// is then left as typed. Duplicates are kept, and an empty list is accepted, naming no warehouse.
bool FormatWarehouseList(std::string& list, const std::vector<std::string>& warehouses)
{
    if (list.empty()) return true;
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // Runs once more after the last comma, so "1," yields a second, empty part, which must be
    // found among the warehouses like any other.
    for (;;) {
        const std::size_t comma = list.find(',', begin);
        std::string part = list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        const std::size_t b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
        const std::string trimmed = b == std::string::npos ? std::string() : part.substr(b, e - b + 1);
        // At most nine digits go through stoi, since 999999999 still fits an int while ten digits
        // might throw. Longer numbers and parts with other characters are compared without being
        // rewritten.
        if (!trimmed.empty() && digitsOnly(trimmed) && trimmed.size() < 10) {
            char digits[16];
            // Two digits is the least width: "1" and "001" both give "01", and "123" stays "123".
            std::snprintf(digits, sizeof digits, "%02d", std::stoi(trimmed));
            part = digits;
        }
        parts.push_back(part);
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    // The whole list is checked before anything is assigned, which is what leaves it untouched on
    // refusal.
    for (const std::string& p : parts)
        if (std::find(warehouses.begin(), warehouses.end(), p) == warehouses.end()) return false;
    std::string joined;
    for (const std::string& p : parts) joined += (joined.empty() ? "" : ",") + p;
    list = joined;
    return true;
}

// Saves the controls in three stages: check the input, bring the controls into their stored form,
// then pass the rows to the writer and commit. A refused input returns before the controls are
// altered. After a failed commit, however, they already have the stored form, and errorRow is not
// set because no single row is to blame.
SaveResult SaveSettings(Values& controls, const HeldValues& held, const std::vector<std::string>& warehouses,
                        SettingsWriter& writer)
{
    const auto& c = Catalogue();
    SaveResult result;
    // Checks first: nothing is written while one is refused.
    for (std::size_t i = 0; i < c.size(); ++i) {
        // The first bad interval ends the check and its row is reported. Empty intervals pass and
        // are filled in further down.
        if (c[i].kind == Kind::Interval && !intervalText(c[i], controls[i])) {
            result.error = std::string(kDigitsOnly) + "\n" + placeOf(c[i]);
            result.errorRow = i;
            return result;
        }
    }
    // The lists are rewritten in a copy, so that after a refusal the controls still show what was
    // typed.
    Values lists = controls;
    std::string refused;
    for (std::size_t i = 0; i < c.size(); ++i) {
        // Unlike the interval check, this goes through all the lists, so one message names all the
        // terminals concerned.
        if (c[i].kind != Kind::Warehouses || FormatWarehouseList(lists[i], warehouses)) continue;
        std::string terminal = c[i].caption;
        // The full-width colon takes three bytes in UTF-8. It is cut off and put back in the next
        // step, so a caption without one gives the same form: "1号機：" with "1,99" gives "1号機：1,99".
        if (terminal.size() >= 3 && terminal.compare(terminal.size() - 3, 3, "：") == 0) terminal.resize(terminal.size() - 3);
        refused += "\n" + terminal + "：" + controls[i];
        // Keeps the first refused row, since errorRow can point to only one.
        if (result.errorRow == npos) result.errorRow = i;
    }
    if (!refused.empty()) {
        result.error = kNoSuchWarehouse + refused + "\n倉庫番号を確かめてください。";
        return result;
    }
    // The controls take the form written.
    for (std::size_t i = 0; i < c.size(); ++i) {
        // The list is already in its two-digit form here, because a refused one would have
        // returned above.
        if (c[i].kind == Kind::Warehouses) controls[i] = lists[i];
        // The folder shows the separator it is stored with, so that the box
        // matches the held value after the save.
        if (c[i].kind == Kind::Path && c[i].key == "BACKUP") controls[i] = values::WithBackslash(controls[i]);
        // Empty boxes get a number to store: "0" for the polling interval and "1" for the watch
        // intervals. A typed polling interval is shortened, "05" to "5", whereas the watch
        // intervals keep their digits as typed.
        if (c[i].kind == Kind::Interval) {
            if (controls[i].empty())
                controls[i] = c[i].key == "TIMER" ? "0" : "1";
            else if (c[i].key == "TIMER")
                controls[i] = decimalText(controls[i]);
        }
    }
    // Passes on changed and unchanged rows alike, in save order.
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Setting& s = c[i];
        // Writing such a row would replace the store's value with an empty text, since neither the
        // control nor the held value was ever filled.
        if (s.held == Held::Kept) continue;
        std::string value;
        switch (s.kind) {
            case Kind::HeldOnly:
                // Without a control there is no new value, so the held one is written back as a
                // plain integer.
                value = std::to_string(number(held[i]));
                break;
            default:
                value = ControlValue(i, controls);
                break;
        }
        writer.write({.section = s.section, .key = s.key, .value = value, .settingsFileFlag = s.fileOnly});
    }
    // The writes take effect through this call, and a failure is reported as one for the save as a
    // whole.
    if (!writer.commit()) {
        result.error = "設定を保存できませんでした。\nKSB.ini とデータベースに書き込めるか確かめて、もう一度設定してください。";
        return result;
    }
    result.saved = true;
    return result;
}

// To be called after a successful save; the returned values replace the held ones as the basis of
// the next change check.
HeldValues ReloadSavedSettings(frame::StartupSettings& program, const std::string& file)
{
    // Has to come before HeldValues::load, which takes the Held::Startup rows from program and
    // would otherwise return the values from before the save.
    program.load(file);
    // [SYSTEM] reaches t_sysconfig, where the terminal server reads it, now
    // rather than at the next start.
    frame::CopySystemSection();
    return HeldValues::load(program, file);
}

}  // namespace settings
