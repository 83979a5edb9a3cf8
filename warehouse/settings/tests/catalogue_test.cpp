// The settings catalogue from a KSB.ini fixture: what each control shows,
// the save's writes and their order, the stored file and table rows, the
// change check and the refusals.
#include "warehouse/settings/catalogue.h"

#include "platform/ini.h"
#include "platform/text.h"
#include "python_answers.h"
#include "record_fixture.h"
#include "stores_fixture.h"
#include "warehouse/frame/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace settings {
namespace {

using namespace records::testing;
using Texts = std::vector<std::string>;

// Every write of a save, in order, and nothing stored.
class RecordingWriter : public SettingsWriter {
public:
    void write(const frame::SettingWrite& w) override { writes.push_back(w); }
    // Reports success so that SaveSettings runs to its end as with a real store. The count lets a
    // test tell one commit per save from none after a refusal.
    bool commit() override
    {
        ++commits;
        return true;
    }
    std::vector<frame::SettingWrite> writes;
    int commits = 0;
};

// Comments, an unknown section, both forms of a numbered memo key, keys
// with values no option has, and the [DAYPROCESS] section missing.
const char* const kFixture =
    "; warehouse settings\r\n"
    "[DataSource]\r\nDSN=wms\r\n"
    "[SYSTEM]\r\nGOODSNUMPRECISION=2\r\nNUMPRECISION=3\r\nKEEPTIME=1\r\nATOCHECK=4\r\nTIMER=015\r\n"
    "WATCHTIMER=5\r\nDAYPROCTIME=23:30:00\r\nTRACK=1\r\nVERFLAG=\r\nGridColor=7\r\n"
    "[PATH]\r\nIDESIGNATION=c:\\data\\in.csv\r\nSODESIGNATION=/send/so.csv\r\nBACKUP=/backup\r\n"
    "[FACTGETSET]\r\nMETHODOUT=7\r\nOIWRMODE=1\r\nRKSTR=keep me\r\n"
    "[MEMOSET]\r\nITEMCODE=品番\r\nTXT_LOTNO=ロット\r\nITEMMEMO1=部品メモ\r\n1INPUTMEMO=入庫メモ\r\n"
    "INPUTMEMO2=後ろの形\r\n2INPUTMEMO=前の形\r\n"
    "[INSHOWSET]\r\nINPUTSET=5\r\n1INPUTSHOW=1\r\n"
    "[TitleMachine]\r\nTitleMachine01=01,02\r\n"
    "[Custom]\r\n# kept as it is\r\nANSWER=42\r\n";

// Holds the state of an open settings screen. file_ is the ini file on disk, held_ the values
// loaded from it, and controls_ one text per catalogue row, in catalogue order. The tests type
// into controls_ and pass it with held_ to SaveSettings or IsSettingChanged. Both can rewrite
// entries of controls_ in place, so a text may differ after the call from what was typed.
class Catalogued : public RecordDbTest<Dialect> {
protected:
    void SetUp() override
    {
        RecordDbTest<Dialect>::SetUp();
        // The rest of the set-up goes through db_, so it stops here when the base class has opened
        // no database.
        if (!db_) return;
        file_ = frame::program().paths.settingsFile;
        // The literal is converted to CP932 before it is stored, the encoding from which the store
        // test later converts the file back.
        platform::testing::writeFile(file_, platform::text::cp932(kFixture));
        // Warehouses 01 and 02 are the ones a terminal's list may name. The refusal tests rely on
        // 3 and 9 having no row here.
        db_->exec(stores::testing::stockRow("01", "0", "0", "1", "0"));
        db_->exec(stores::testing::stockRow("02", "0", "0", "1", "0"));
        reload();
    }
    // Each step feeds on the one before: the program's settings come from the file, the held
    // values from those settings, and the controls from the held values. Edits in controls_ that
    // were not saved are lost.
    void reload()
    {
        frame::program().settings.load(file_);
        held_ = HeldValues::load(frame::program().settings, file_);
        controls_ = opened(held_);
    }
    // The controls as the screen fills them.
    static Values opened(const HeldValues& held)
    {
        // One entry per catalogue row, so an index from IndexOf or IndexOfControl is valid for the
        // controls too.
        Values v(Catalogue().size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            Shown s = ShownValue(i, held);
            // A selected index of 0 or more means a list, whose whole option text is taken, so
            // KEEPTIME=1 becomes "1：二年". A negative index means a plain box with its text.
            v[i] = s.selected >= 0 ? s.options[static_cast<std::size_t>(s.selected)] : s.text;
        }
        return v;
    }
    // Returns a reference into controls_, so the same call reads a control and types into it. The
    // index tells numbered controls of one name apart: ("edt_InputMemo", 3) is the row stored as
    // 3INPUTMEMO.
    std::string& control(const std::string& name, int index = 0)
    {
        const std::size_t row = IndexOfControl(name, index);
        EXPECT_NE(row, npos) << name;
        return controls_[row];
    }
    // Not a pure query: the check may switch clean-up step 6 in controls_ while it runs.
    bool changed() { return IsSettingChanged(controls_, held_).changed; }
    std::string file_;
    HeldValues held_;
    Values controls_;
};

TEST_P(Catalogued, TableHoldsTheScreensKeysAndAtocheckOnce)
{
    const auto& c = Catalogue();
    EXPECT_EQ(c.size(), 132u);
    EXPECT_EQ(std::count_if(c.begin(), c.end(), [](const Setting& s) { return s.page >= 0; }), 131);
    std::map<std::string, int> seen;
    // Upper case makes "System" and "SYSTEM" one section, so a key listed under both spellings
    // would be counted twice and fail below.
    for (const Setting& s : c) ++seen[platform::text::upperAscii(s.section + " " + s.key)];
    for (const auto& [key, n] : seen) EXPECT_EQ(n, 1) << key;
    // Numbered keys take the names start-up reads.
    EXPECT_NE(IndexOf("DAYPROCESS", "10DPITEM"), npos);
    EXPECT_NE(IndexOf("MEMOSET", "3INPUTMEMO"), npos);
    EXPECT_NE(IndexOf("MEMOSET", "ITEMMEMO5"), npos);
    EXPECT_NE(IndexOf("OUTSHOWSET", "4OUTPUTSHOW"), npos);
    EXPECT_NE(IndexOf("TitleMachine", "TitleMachine10"), npos);
    EXPECT_EQ(IndexOfControl("txt_TitleMachine10"), IndexOf("TitleMachine", "TitleMachine10"));
}

TEST_P(Catalogued, EveryKeyShowsItsHeldValueOrItsMissingValue)
{
    struct Case {
        const char* control;
        int index;
        const char* shown;
    };
    // Some held values change on their way to the screen: TIMER=015 shows as 15 and
    // DAYPROCTIME=23:30:00 loses its seconds. Others stay although they fit no option, as
    // INPUTSET=5 does.
    const Case cases[] = {
        {"Cmb_DPItem", 1, "1：処理しない"},       // no [DAYPROCESS]
        {"Cmb_DPItem", 10, "1：処理しない"},
        {"Cmb_FACT_method", 0, "7"},             // no such option: an entry of its own
        {"Cmb_Precision2", 0, "2"},              // kept, not turned into "0：無"
        {"Cmb_Precision", 0, "3：3位"},
        {"Cmb_KeepTime", 0, "1：二年"},
        {"Cmb_PKeepTime", 0, "0：一年"},
        {"Cmb_CiPMode", 0, "0：纏め出庫(生産指示)"},
        {"Cmb_OinWrMode", 0, "1：上書"},
        {"Cmb_Track", 0, "1：する"},
        {"cmb_OMg", 0, "0：しない"},
        {"Cmb_InSet", 0, "5"},
        {"Cmb_InShow", 1, "1：表示しない"},
        {"cmb_ruhe", 0, "0：しない"},
        {"edt_Timer", 0, "15"},
        {"edt_WatchTimer", 0, "5"},
        {"edt_FactWatchTimer", 0, ""},
        {"Dtp_DayProcTime", 0, "23:30"},
        {"Chk_FACT_Method", 0, "0"},
        {"edt_IDesignation", 0, "c:\\data\\in.csv"},
        {"edt_SODesignation", 0, ""},  // hidden and never filled
        {"Txt_BackPath", 0, "/backup\\"},  // start-up adds the separator
        {"edt_ItemMemo", 1, "部品メモ"},
        {"edt_InputMemo", 1, "入庫メモ"},
        {"edt_InputMemo", 2, "前の形"},  // start-up's form wins
        {"txt_TitleMachine01", 0, "01,02"},
        {"txt_TitleMachine02", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(control(c.control, c.index), c.shown) << c.control << c.index;
    // The check scans name the held captions.
    EXPECT_EQ(OptionList(8, held_), (Texts{"0：しない", "1：品番照合", "2：品番+ロット照合"}));
    // A missing METHODOUT and a text in it show the first option.
    platform::ini::writeString(file_, "FACTGETSET", "METHODOUT", "abc");
    // The file edit reaches the control only through a reload. Unlike the number 7, which got an
    // entry of its own, a text that is no number falls back to the first option.
    reload();
    EXPECT_EQ(control("Cmb_FACT_method"), "1：全てのデータ");
    platform::ini::deleteKey(file_, "FACTGETSET", "METHODOUT");
    reload();
    EXPECT_EQ(control("Cmb_FACT_method"), "1：全てのデータ");
}

TEST_P(Catalogued, SaveWritesEveryKeyInItsOrder)
{
    RecordingWriter w;
    // An assertion that ends the test, because everything below reads the recorded writes. The
    // warehouse numbers are passed directly, so the table is not asked for them here.
    ASSERT_TRUE(SaveSettings(controls_, held_, {"01", "02"}, w).saved);
    // The whole sequence is compared, so a setting added to the save, dropped from it or moved
    // within it must be changed at the same place in this list. PATH SODESIGNATION is absent: the
    // save does not write it, and its old value stays in the file.
    Texts expected = {"PATH IDESIGNATION", "PATH ODESIGNATION", "PATH IOGPATH", "PATH IIGPATH", "PATH OIGPATH",
                      "PATH OOGPATH", "PATH IOPERATE_COMBI", "PATH IOPERATE", "PATH OOPERATE", "PATH IINQUIRY",
                      "PATH OINQUIRY", "PATH ITEMPATH", "PATH DEST1", "PATH SUPPLY1", "PATH COMBINATION",
                      "PATH PRODUCT", "PATH GOODS", "PATH RELATION", "PATH GIOPERATE", "PATH GOOPERATE",
                      "INSHOWSET RUHE", "OUTSHOWSET CHUHE",
                      "INSHOWSET INLABEL", "OUTSHOWSET OUTLABEL", "OUTSHOWSET RESTLABEL", "INSHOWSET INSTOCKDIS",
                      "OUTSHOWSET OUTSTOCKDIS", "SYSTEM HX7K_RANDOM", "SYSTEM HX7K_CHECKMODE", "SYSTEM HX7K_OUTPUT",
                      "SYSTEM HX7K_LOGIN", "OUTSHOWSET OMG", "SYSTEM KEEPTIME", "SYSTEM PRODUCEKEEPTIME",
                      "SYSTEM NUMPRECISION", "SYSTEM GOODSNUMPRECISION", "SYSTEM FACTFROMIODETAIL",
                      "MEMOSET UNITSHOW", "MEMOSET TARESHOW", "MEMOSET SUPSHOW", "MEMOSET BASELINESHOW",
                      "MEMOSET CHECKKUBUNSHOW", "MEMOSET TRACKKUBUNSHOW", "MEMOSET BAKSTOCKSHOW",
                      "MEMOSET BAKCELLSHOW"};
    for (int n = 1; n <= 5; ++n) expected.push_back("MEMOSET ITEMSHOW" + std::to_string(n));
    expected.insert(expected.end(), {"INSHOWSET INPUTSET", "OUTSHOWSET OUTPUTSET"});
    // These numbers are padded to two digits, 01 to 10, while the other numbered keys use the
    // plain number.
    for (int n = 1; n <= 10; ++n)
        expected.push_back(std::string("TitleMachine TitleMachine") + (n < 10 ? "0" : "") + std::to_string(n));
    // The section is spelt "System" for these three keys. The comparison respects case, so the
    // spelling is part of what is expected.
    expected.insert(expected.end(),
                    {"MEMOSET TXT_DEST", "MEMOSET TXT_SUP", "System ATOCHECK", "System TIMER", "System SKIPSET"});
    // The numbered settings are interleaved by number, not grouped by kind. Numbers 1 to 4 give
    // six keys each, 5 gives DPITEM and ITEMMEMO, and 6 to 10 give DPITEM alone, which makes 24 +
    // 2 + 5 = 31 writes.
    for (int n = 1; n <= 10; ++n) {
        const std::string k = std::to_string(n);
        expected.push_back("DAYPROCESS " + k + "DPITEM");
        if (n <= 5) expected.push_back("MEMOSET ITEMMEMO" + k);
        // Must stay below the two pushes above, which also apply to numbers past 4.
        if (n > 4) continue;
        expected.insert(expected.end(), {"INSHOWSET " + k + "INPUTSHOW", "OUTSHOWSET " + k + "OUTPUTSHOW",
                                         "MEMOSET " + k + "INPUTMEMO", "MEMOSET " + k + "OUTPUTMEMO"});
    }
    expected.insert(expected.end(),
                    {"MEMOSET ITEMCODE", "MEMOSET ITEMTYPE", "MEMOSET ITEMNAME", "MEMOSET ORDERNO", "MEMOSET GROUPNO",
                     "MEMOSET PERIOD", "MEMOSET TXT_LOTNO", "FACTGETSET METHODOUT", "FACTGETSET OICONTENT",
                     "FACTGETSET OOCONTENT", "FACTGETSET OIWRMODE", "FACTGETSET OIWRMODE_COMBI",
                     "FACTGETSET OOWRMODE", "FACTGETSET IIPMODE", "FACTGETSET IOPMODE", "FACTGETSET OIGCONTENT",
                     "FACTGETSET OOGCONTENT", "FACTGETSET OIGWRMODE", "FACTGETSET OOGWRMODE", "FACTGETSET IIGPMODE",
                     "FACTGETSET IOGPMODE", "FACTGETSET CIPMODE", "SYSTEM TRACK", "SYSTEM DAYPROCTIME",
                     "SYSTEM WATCH", "SYSTEM FACTWATCH", "SYSTEM WATCHTIMER", "SYSTEM FACTWATCH_COMBI",
                     "SYSTEM FACTWATCHTIMER_COMBI", "SYSTEM FACTWATCHTIMER", "SYSTEM AUTOPROC", "PATH BACKUP"});
    Texts written;
    std::map<std::string, std::string> value;
    for (const auto& x : w.writes) {
        written.push_back(x.section + " " + x.key);
        // The section is left out of the map's key, which works because no key name occurs in two
        // sections of this list.
        value[x.key] = x.value;
        // The two precision keys are the only writes that may carry the flag.
        EXPECT_EQ(x.settingsFileFlag, x.key == "NUMPRECISION" || x.key == "GOODSNUMPRECISION") << x.key;
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(w.commits, 1);
    // Values in the form written: codes, intervals, the time, the folder.
    EXPECT_EQ(value["1DPITEM"], "1");
    EXPECT_EQ(value["METHODOUT"], "7");
    EXPECT_EQ(value["GOODSNUMPRECISION"], "2");
    EXPECT_EQ(value["INPUTSET"], "5");
    EXPECT_EQ(value["ATOCHECK"], "4");
    EXPECT_EQ(value["TIMER"], "15");
    EXPECT_EQ(value["WATCHTIMER"], "5");
    EXPECT_EQ(value["FACTWATCHTIMER"], "1");  // empty box
    EXPECT_EQ(value["FACTWATCHTIMER_COMBI"], "1");
    // The fixture's 23:30:00 is written back without its seconds, so an untouched screen already
    // differs from the file before its first save.
    EXPECT_EQ(value["DAYPROCTIME"], "23:30");
    EXPECT_EQ(value["FACTFROMIODETAIL"], "0");
    EXPECT_EQ(value["RUHE"], "0");
    EXPECT_EQ(control("edt_FactWatchTimer"), "1");  // the box shows what was written
}

TEST_P(Catalogued, SaveStoresFileAndTableAndAFreshStartReadsThem)
{
    control("Cmb_Hx7K_LogIn") = "1：する";
    // Typed loosely on purpose: the save turns "1, 2" into "01,02" both in the box and in the
    // file.
    control("txt_TitleMachine02") = "1, 2";
    control("edt_InputMemo", 3) = "入庫の三";
    control("Cmb_DPItem", 7) = "0：処理する";
    control("Txt_BackPath") = "/srv/backup";
    // An empty box here is stored as 0, unlike the empty sending intervals, which are stored as 1.
    control("edt_Timer") = "";
    StoreWriter writer(file_);
    ASSERT_TRUE(SaveSettings(controls_, held_, *WarehouseNumbers(), writer).saved);
    // Only held_ is renewed, and controls_ stays as the save left it. The check below therefore
    // proves that the save brought the boxes into the same form that loading gives. Refilling the
    // controls first would hide a difference.
    held_ = ReloadSavedSettings(frame::program().settings, file_);
    EXPECT_FALSE(changed()) << "the save leaves nothing pending";
    EXPECT_EQ(control("Txt_BackPath"), "/srv/backup/");
    // The HX7000 key went to the table only.
    EXPECT_EQ(one("SELECT key_value FROM t_sysconfig WHERE section_id = 'SYSTEM' AND key_id = 'HX7K_LOGIN'"), "1");
    EXPECT_EQ(platform::ini::readString(file_, "SYSTEM", "HX7K_LOGIN", "<none>"), "<none>");
    // [SYSTEM] of the file is mirrored into the table at once.
    EXPECT_EQ(one("SELECT key_value FROM t_sysconfig WHERE section_id = 'SYSTEM' AND key_id = 'TRACK'"), "1");
    // What Python's configparser reads from the file, after iconv.
    const Texts read = frame::testing::pythonAnswers(
        "import configparser,subprocess,sys\n"
        "c = configparser.RawConfigParser(strict=False)\n"
        "c.optionxform = str\n"
        "c.read_string(subprocess.run(['iconv', '-f', 'CP932', '-t', 'UTF-8', '" +
            file_ +
            "'], capture_output=True).stdout.decode())\n"
            "for line in sys.stdin:\n"
            "    s, k = line.split()\n"
            "    print(c[s].get(k, '<none>'))\n",
        {"TitleMachine TitleMachine02", "MEMOSET 3INPUTMEMO", "DAYPROCESS 7DPITEM", "PATH BACKUP", "SYSTEM TIMER",
         "PATH SODESIGNATION", "SYSTEM GOODSNUMPRECISION", "FACTGETSET RKSTR", "Custom ANSWER", "DataSource DSN",
         "SYSTEM GridColor", "MEMOSET INPUTMEMO3"});
    // The answers follow the order of the keys asked for. RKSTR, ANSWER, DSN and GridColor are not
    // written by the save and must come through with their old values. The last answer shows that
    // a new memo is stored as 3INPUTMEMO and not also as INPUTMEMO3.
    EXPECT_EQ(read, (Texts{"01,02", "入庫の三", "0", "/srv/backup/", "0", "/send/so.csv", "2", "keep me", "42", "wms",
                           "7", "<none>"}));
    const std::string bytes = platform::text::utf8(platform::testing::readFile(file_));
    // The line end is part of the search, so this also fails if the save rewrote CRLF or joined
    // the comment to another line.
    EXPECT_NE(bytes.find("; warehouse settings\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("# kept as it is\r\n"), std::string::npos);
    // A fresh start-up finds the new values.
    frame::StartupSettings fresh;
    // A separate object, so nothing can be left over from the program's own settings.
    fresh.load(file_);
    EXPECT_EQ(fresh.text("MEMOSET", "3INPUTMEMO"), "入庫の三");
    EXPECT_EQ(fresh.text("DAYPROCESS", "7DPITEM"), "0");
    EXPECT_EQ(fresh.text("TitleMachine", "TitleMachine02"), "01,02");
    // The file has no such key, as checked above, so loading must have taken the value from the
    // table.
    EXPECT_EQ(fresh.text("SYSTEM", "HX7K_LOGIN"), "1");
    EXPECT_EQ(fresh.goodsNumPrecision(), 2);
}

// The result-file import is set up on the screen: its polling interval
// in minutes with a fraction, and the two files it polls for.
TEST_P(Catalogued, TheResultImportIntervalAndFilesAreSetOnTheScreen)
{
    // All three must be visible on page 0. A hidden box such as edt_SODesignation is neither
    // filled nor compared, so nothing typed there would count.
    for (const char* name : {"edt_Timer", "edt_GIOperate", "edt_GOOperate"}) {
        EXPECT_FALSE(Catalogue()[IndexOfControl(name)].hidden) << name;
        EXPECT_EQ(Catalogue()[IndexOfControl(name)].page, 0) << name;
    }
    control("edt_Timer") = "0.50";
    control("edt_GIOperate") = "/host/infact.csv";
    control("edt_GOOperate") = "/host/outfact.csv";
    EXPECT_TRUE(changed());
    StoreWriter writer(file_);
    ASSERT_TRUE(SaveSettings(controls_, held_, *WarehouseNumbers(), writer).saved);
    // The save drops the closing zero in the box as well, so 0.50 matches the 0.5 that is loaded
    // back.
    EXPECT_EQ(control("edt_Timer"), "0.5");
    held_ = ReloadSavedSettings(frame::program().settings, file_);
    EXPECT_FALSE(changed()) << "the save leaves nothing pending";
    EXPECT_EQ(platform::ini::readString(file_, "SYSTEM", "TIMER", "<none>"), "0.5");
    EXPECT_EQ(platform::ini::readString(file_, "PATH", "GIOPERATE", "<none>"), "/host/infact.csv");
    EXPECT_EQ(platform::ini::readString(file_, "PATH", "GOOPERATE", "<none>"), "/host/outfact.csv");
    EXPECT_EQ(frame::program().settings.text("SYSTEM", "TIMER"), "0.5") << "held as written, not cut to 0";
    // Reopened, the screen shows what was saved.
    controls_ = opened(held_);
    EXPECT_EQ(control("edt_Timer"), "0.5");
    EXPECT_EQ(control("edt_GIOperate"), "/host/infact.csv");
    // A second point, or a sign, is no interval.
    for (const char* bad : {"0.5.1", "-1", "."}) {
        control("edt_Timer") = bad;
        // A new writer for each text keeps the check for no writes independent of the round
        // before.
        RecordingWriter w;
        EXPECT_FALSE(SaveSettings(controls_, held_, *WarehouseNumbers(), w).saved) << bad;
        EXPECT_TRUE(w.writes.empty()) << bad;
    }
}

TEST_P(Catalogued, RefusedInputWritesNothingAndNamesTheField)
{
    // The recording writer never touches the file, so a difference at the end could only come from
    // SaveSettings changing it by another way.
    const std::string before = platform::testing::readFile(file_);
    struct Case {
        const char* control;
        const char* text;
        const char* message;
    };
    // An interval is named by its place on the screen, a list by its machine number and the text
    // as typed. One bad entry refuses the whole list: in "1,9" warehouse 1 exists and 9 does not,
    // and "1,,2" has an empty entry between two good ones.
    const Case cases[] = {
        {"edt_WatchTimer", "1a", "半角数字を入力してください。\n部品送受信設定 / 指示データ受信設定 / 監視間隔："},
        {"edt_FactWatchTimer_Combi", "x", "半角数字を入力してください。\n配合送信設定 / 実績データ送信設定 / 監視間隔："},
        {"txt_TitleMachine03", "1,9", "設定した号機を利用できません。\n3号機：1,9\n倉庫番号を確かめてください。"},
        {"txt_TitleMachine04", "1,,2", "設定した号機を利用できません。\n4号機：1,,2\n倉庫番号を確かめてください。"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the row reported can only be the one edited here and not
        // one left from an earlier case.
        Values controls = controls_;
        controls[IndexOfControl(c.control)] = c.text;
        RecordingWriter w;
        const SaveResult r = SaveSettings(controls, held_, *WarehouseNumbers(), w);
        EXPECT_FALSE(r.saved) << c.control;
        EXPECT_EQ(r.error, c.message);
        EXPECT_EQ(r.errorRow, IndexOfControl(c.control));
        // Not even the good part is reformatted: "1,9" does not become "01,9".
        EXPECT_EQ(controls[IndexOfControl(c.control)], c.text) << "the text is kept";
        EXPECT_TRUE(w.writes.empty());
        EXPECT_EQ(w.commits, 0);
    }
    EXPECT_EQ(platform::testing::readFile(file_), before);
}

TEST_P(Catalogued, ChangeCheckFollowsTheComparisonKinds)
{
    EXPECT_TRUE(changed()) << "METHODOUT 7 and the time with seconds differ at opening";
    RecordingWriter w;
    ASSERT_TRUE(SaveSettings(controls_, held_, {"01", "02"}, w).saved);
    // Held values as after a save of these controls.
    for (const auto& x : w.writes) held_.set(IndexOf(x.section, x.key), x.value);
    // Replaces what the loop stored for this row, so that the backup folder is held in the form
    // its box shows.
    held_.set(IndexOfControl("Txt_BackPath"), control("Txt_BackPath"));
    // The starting point must count as unchanged, or the cases below could not tie a difference to
    // their single edit.
    ASSERT_FALSE(changed());
    struct Case {
        const char* control;
        int index;
        const char* text;
        bool differs;
    };
    // Intervals compare as numbers, so "05" equals the held 5. "1x" counts as 1, which is what the
    // save wrote for the empty box. A bare code equals its full option, "0" and "0：しない", while
    // captions differ by as little as one space at the end.
    const Case cases[] = {
        {"edt_IDesignation", 0, "c:\\data\\other.csv", true},
        {"edt_IDesignation", 0, "C:\\DATA\\IN.CSV", false},  // a path in another case
        {"edt_WatchTimer", 0, "05", false},                  // the same number
        {"edt_WatchTimer", 0, "6", true},
        {"edt_FactWatchTimer_Combi", 0, "1x", false},
        {"edt_InputMemo", 1, "入庫メモ ", true},  // captions exactly
        {"txt_Sup", 0, "", false},
        {"Chk_FACT_Method", 0, "1", true},
        {"Cmb_Precision2", 0, "3：3位", true},
        {"Dtp_DayProcTime", 0, "23:31", true},
        {"cmb_ruhe", 0, "0", false},  // typed code
        {"txt_lotno", 0, "ロット2", true},
        {"edt_SODesignation", 0, "/elsewhere", false},  // never compared
    };
    for (const Case& c : cases) {
        Values saved = controls_;
        control(c.control, c.index) = c.text;
        EXPECT_EQ(changed(), c.differs) << c.control << " " << c.text;
        // Undoes the edit so that the cases do not add up.
        controls_ = saved;
    }
}

TEST_P(Catalogued, CleanUpStepLockedWhileHistoryOrSendRuns)
{
    RecordingWriter w;
    ASSERT_TRUE(SaveSettings(controls_, held_, {"01", "02"}, w).saved);
    for (const auto& x : w.writes) held_.set(IndexOf(x.section, x.key), x.value);
    held_.set(IndexOfControl("Txt_BackPath"), control("Txt_BackPath"));
    // Step 6 must start switched off, or the forced switch below would not show.
    ASSERT_EQ(control("Cmb_DPItem", 6), "1：処理しない");
    // Steps 1 and 5 each lock step 6 without the other, so both are tried alone.
    for (int step : {1, 5}) {
        Values start = controls_;
        control("Cmb_DPItem", step) = "0：処理する";
        // The call does two things: it returns the lock state, and it switches step 6 on in
        // controls_, which the lines below read back.
        Check c = IsSettingChanged(controls_, held_);
        EXPECT_TRUE(c.changed);
        EXPECT_EQ(c.step6Locked, std::optional<bool>(true));
        EXPECT_EQ(control("Cmb_DPItem", 6), "0：処理する");
        // Back again: step 6 is free and keeps the forced choice.
        control("Cmb_DPItem", step) = "1：処理しない";
        c = IsSettingChanged(controls_, held_);
        EXPECT_EQ(c.step6Locked, std::optional<bool>(false));
        EXPECT_EQ(control("Cmb_DPItem", 6), "0：処理する");
        // Step 6 still holds the forced "0" against the held "1", so the screen stays changed
        // until the user sets it back by hand.
        EXPECT_TRUE(c.changed);
        control("Cmb_DPItem", 6) = "1：処理しない";
        EXPECT_FALSE(changed());
        controls_ = start;
    }
    // A pending path holds the lock back until it is typed back.
    control("edt_IOperate") = "/other";
    control("Cmb_DPItem", 1) = "0：処理する";
    Check c = IsSettingChanged(controls_, held_);
    EXPECT_TRUE(c.changed);
    // Empty is not the same as false: the check gives no answer about the lock, and step 6 keeps
    // its text.
    EXPECT_FALSE(c.step6Locked.has_value());
    EXPECT_EQ(control("Cmb_DPItem", 6), "1：処理しない");
    // The fixture has no IOPERATE, so an empty box equals the held value again and the lock takes
    // effect on the next check.
    control("edt_IOperate") = "";
    c = IsSettingChanged(controls_, held_);
    EXPECT_EQ(c.step6Locked, std::optional<bool>(true));
    EXPECT_EQ(control("Cmb_DPItem", 6), "0：処理する");
}

TEST_P(Catalogued, WarehouseListsTakeTwoDigitNumbersOfExistingWarehouses)
{
    const Texts warehouses = *WarehouseNumbers();
    EXPECT_EQ(warehouses, (Texts{"01", "02"}));
    struct Case {
        std::string list;
        bool accepted;
        std::string after;
    };
    // Entries are read as numbers and written with two digits, so "002, 1" becomes "02,01". Order
    // and duplicates are kept, an empty list is accepted, and a refused list stays as typed.
    const Case cases[] = {{"", true, ""},           {"1,2", true, "01,02"}, {"002, 1", true, "02,01"},
                          {"01,01", true, "01,01"}, {"3", false, "3"},      {"1,x", false, "1,x"}};
    for (const Case& c : cases) {
        // Works on a copy, because the function rewrites its argument in place.
        std::string list = c.list;
        EXPECT_EQ(FormatWarehouseList(list, warehouses), c.accepted) << c.list;
        EXPECT_EQ(list, c.after);
    }
}

// Each test runs once per database, SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Dialects, Catalogued, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace settings
