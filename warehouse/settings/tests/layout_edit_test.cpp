// The layout editor's work per kind: adding, removing with the required
// captions, 【スキップ】, moves, widths, format switches, the change mark and
// the keys a save writes.
#include "warehouse/settings/layout_edit.h"

#include "frame_fixture.h"
#include "platform/ini.h"
#include "platform/testing.h"
#include "warehouse/exchange/layouts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace settings {
namespace {

using Texts = std::vector<std::string>;

// Fixture that gives each test a fresh program on a temporary root with the clock fixed at
// 2026-02-03 09:00. A test writes a settings file, loads a LayoutEdit from it, edits, and checks
// both the editor's rows and what save left on disk.
class Layouts : public ::testing::Test {
protected:
    void SetUp() override { frame::testing::resetProgram(root_, clock_); }
    // Writes the text as CP932 and loads it into the program's settings, so it has to run before
    // LayoutEdit::load. Calling it again starts another case from a new file, as the per-kind test
    // does.
    void settings(const std::string& text)
    {
        platform::testing::writeFile(frame::program().paths.settingsFile, platform::text::cp932(text));
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    std::string stored(const char* section, const std::string& key) const
    {
        return platform::ini::readString(frame::program().paths.settingsFile, section, key, "<none>");
    }
    static Texts captions(const LayoutEdit& e)
    {
        Texts out;
        for (std::size_t r = 0; r < e.chosen().size(); ++r) out.push_back(e.shownCaption(r));
        return out;
    }
    static Texts widths(const LayoutEdit& e)
    {
        Texts out;
        for (const ChosenField& c : e.chosen()) out.push_back(c.width);
        return out;
    }
    platform::testing::TempRoot root_;
    platform::FixedClock clock_{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
};

// Equal table sizes together with a mode row for each exchange kind rule out both a missing and a
// surplus row.
TEST_F(Layouts, EveryKindHasOneModeRow)
{
    EXPECT_EQ(LayoutModes().size(), exchange::kExchangeKinds.size());
    for (const auto& kind : exchange::kExchangeKinds) {
        const LayoutMode* m = LayoutModeOf(kind.mode);
        ASSERT_NE(m, nullptr) << kind.mode;
        // Compares addresses: the mode row must point at the entry in kExchangeKinds itself, which
        // is why the loop takes its element by reference.
        EXPECT_EQ(m->kind, &kind);
    }
    EXPECT_EQ(LayoutModeOf(8), nullptr);
}

TEST_F(Layouts, GoodsInInstructionsAddRemoveAndMove)
{
    // INPLAN_COL holds positions in 1SETDATA counted from 1, so 3,1 picks 入庫指示数 and then 部品コード,
    // shown as 品番 through ITEMCODE. SBYTE4 stands in two sections: under SET it follows the
    // catalogue, under CSV_COL the chosen rows.
    settings("[MEMOSET]\r\nITEMCODE=品番\r\n[SET]\r\n1SETDATA=部品コード,部品型式,入庫指示数,備考,【スキップ】\r\n"
             "SENDSET4=1\r\nSBYTE4=10,4,8,200,0\r\n[CSV_COL]\r\nINPLAN_COL=3,1\r\nSBYTE4=8,10\r\n");
    LayoutEdit e = LayoutEdit::load(*LayoutModeOf(1));
    EXPECT_EQ(e.format(), "1");
    ASSERT_EQ(e.available().size(), 5u);
    EXPECT_EQ(e.available()[0].text(true), "品番[10B]");
    EXPECT_EQ(e.available()[3].text(true), "備考") << "200 is beyond an annotation";
    EXPECT_EQ(captions(e), (Texts{"入庫指示数", "品番"}));
    EXPECT_EQ(widths(e), (Texts{"8", "10"}));
    EXPECT_FALSE(e.changed());
    // The type field never, a chosen one not again, 【スキップ】 any number of times.
    e.add({0, 1, 2, 4});
    e.add({4});
    EXPECT_EQ(captions(e), (Texts{"入庫指示数", "品番", "【スキップ】", "【スキップ】"}));
    // Both new rows take 0, the fifth catalogue width. Of the indexes 0, 1, 2 and 4 in the first
    // call only 4 was accepted.
    EXPECT_EQ(widths(e), (Texts{"8", "10", "0", "0"}));
    EXPECT_TRUE(e.changed());
    // Required rows stay, named in the order they were met (last first).
    EXPECT_EQ(e.remove({0, 1, 3}), "品番\r\n入庫指示数\r\nデータ項目は削除できません！");
    // Only row 3, the second 【スキップ】, went: a refused row does not keep the others of the same call
    // from being removed.
    EXPECT_EQ(captions(e), (Texts{"入庫指示数", "品番", "【スキップ】"}));
    // Moves: the top row stops an upward move; neighbours move together.
    EXPECT_EQ(e.moveUp({0, 2}), (std::set<std::size_t>{0, 2}));
    // Row 2 had room above it but stayed too, because row 0 was in the same selection.
    EXPECT_EQ(captions(e), (Texts{"入庫指示数", "品番", "【スキップ】"}));
    EXPECT_EQ(e.moveUp({1, 2}), (std::set<std::size_t>{0, 1}));
    EXPECT_EQ(captions(e), (Texts{"品番", "【スキップ】", "入庫指示数"}));
    // The returned set is where the moved rows now stand, so it can serve as the next selection.
    EXPECT_EQ(e.moveDown({0}), (std::set<std::size_t>{1}));
    EXPECT_EQ(e.moveDown({2}), (std::set<std::size_t>{2})) << "the last row stops a downward move";
    EXPECT_EQ(captions(e), (Texts{"【スキップ】", "品番", "入庫指示数"}));
    e.setWidth(0, "0012");
    ASSERT_EQ(e.save(), std::nullopt);
    EXPECT_FALSE(e.changed());
    EXPECT_EQ(stored("SET", "SENDSET4"), "1");
    // Positions follow the new row order: 【スキップ】 is the fifth catalogue entry, 品番 the first, 入庫指示数
    // the third.
    EXPECT_EQ(stored("CSV_COL", "INPLAN_COL"), "5,1,3");
    EXPECT_EQ(stored("CSV_COL", "SBYTE4"), "0012,10,8");
    EXPECT_EQ(stored("SET", "SBYTE4"), "10,4,8,200,0") << "the catalogue as it was";
    // The import of that kind reads what was saved.
    const exchange::ExchangeLayout read = exchange::ReadExchangeLayout(*exchange::ExchangeKindOfMode(1));
    EXPECT_EQ(read.columns, (Texts{"5", "1", "3"}));
    EXPECT_EQ(read.widths, (Texts{"0012", "10", "8"}));
    // The widths 12, 10 and 8 cut the 30 characters exactly, and "0012" counts as 12 although its
    // zeros are kept in the file.
    EXPECT_EQ(exchange::SplitFixedRecord("SKIPSKIPSKIPPARTS-000100000008", read.widths),
              (std::optional<Texts>{Texts{"SKIPSKIPSKIP", "PARTS-0001", "00000008"}}));
}

TEST_F(Layouts, FormatSwitchesAndTheirWidths)
{
    settings("[SET]\r\n3SETDATA=A,B,C\r\nSBYTE1=5,6,7\r\n[CSV_COL]\r\nINFACT_COL=2\r\nSBYTE1=9\r\n");
    LayoutEdit e = LayoutEdit::load(*LayoutModeOf(3));
    EXPECT_EQ(e.format(), "0") << "a missing format is CSV";
    EXPECT_EQ(e.available()[1].text(e.fixed()), "B");
    EXPECT_FALSE(e.changed());
    e.add({0});
    e.setFormat("2");
    // The rows are B and then A, so the catalogue 5,6,7 gives 6 and 5, and B's stored 9 is
    // replaced.
    EXPECT_EQ(widths(e), (Texts{"6", "5"})) << "every chosen field takes its catalogue width";
    e.setFormat("1");
    EXPECT_EQ(captions(e), (Texts{"B"})) << "the stored fields come back";
    // Returning to the stored format drops A, which was added but not saved, and B has its 9 from
    // CSV_COL again.
    EXPECT_EQ(widths(e), (Texts{"9"}));
    e.setFormat("0");
    EXPECT_TRUE(e.changed());
    ASSERT_EQ(e.save(), std::nullopt);
    EXPECT_EQ(stored("SET", "SENDSET1"), "0");
    EXPECT_EQ(stored("CSV_COL", "SBYTE1"), "9") << "CSV leaves the widths";
    // Every field of an out kind may go; no field at all is refused.
    e.remove({0});
    EXPECT_EQ(e.save(), std::optional<std::string>("データ項目を設定してください。"));
    // The refused save left the earlier column list in the file.
    EXPECT_EQ(stored("CSV_COL", "INFACT_COL"), "2");
}

TEST_F(Layouts, AFixedWidthFieldWithoutWidthIsRefused)
{
    settings("[SET]\r\n6SETDATA=部品コード,数量\r\nSENDSET3=2\r\nSBYTE3=10,500\r\n[CSV_COL]\r\nINQUIRY_SEND_COL=1\r\n"
             "SBYTE3=10\r\n");
    LayoutEdit e = LayoutEdit::load(*LayoutModeOf(6));
    e.add({1});
    EXPECT_EQ(widths(e), (Texts{"10", ""})) << "500 gives no annotation";
    // The whole file is kept for comparison, so a refused save that had written even one key would
    // show.
    const std::string before = platform::testing::readFile(frame::program().paths.settingsFile);
    EXPECT_EQ(e.save(), std::optional<std::string>("「数量」の桁数がありません。\n桁数を入力してから設定してください。"));
    EXPECT_EQ(platform::testing::readFile(frame::program().paths.settingsFile), before);
    e.setWidth(1, "7");
    ASSERT_EQ(e.save(), std::nullopt);
    EXPECT_EQ(stored("CSV_COL", "SBYTE3"), "10,7");
    EXPECT_EQ(stored("SET", "SBYTE3"), "10,500") << "written for this kind, the entry without annotation kept";
}

TEST_F(Layouts, RequiredCaptionsPerKind)
{
    struct Case {
        int mode;
        const char* captions;
        Texts kept;
    };
    // Each case picks columns 1 to 3 and then tries to remove all rows; kept lists the captions
    // that must survive. The empty list for mode 4 means that nothing there is required.
    const Case cases[] = {
        {2, "部品コード,出庫指示数,備考", {"部品コード", "出庫指示数"}},
        {4, "部品コード,出庫実績数", {}},
        {7, "部品コード,倉庫番号,名称", {"部品コード", "倉庫番号"}},
        {18, "原材料コード,製品コード,数量", {"原材料コード", "製品コード"}},
        {19, "原料コード,製品コード,数量", {"原料コード", "製品コード", "数量"}},
    };
    for (const Case& c : cases) {
        const exchange::ExchangeKind& kind = *exchange::ExchangeKindOfMode(c.mode);
        settings("[MEMOSET]\r\nITEMCODE=部品コード\r\n[SET]\r\n" + std::to_string(c.mode) + "SETDATA=" + c.captions + "\r\n[CSV_COL]\r\n" + kind.columnKey +
                 "=1,2,3\r\n");
        LayoutEdit e = LayoutEdit::load(*LayoutModeOf(c.mode));
        std::set<std::size_t> all;
        for (std::size_t r = 0; r < e.chosen().size(); ++r) all.insert(r);
        e.remove(all);
        Texts kept;
        // Takes the plain caption, since shownCaption would put a row number before those of mode
        // 7.
        for (const ChosenField& f : e.chosen()) kept.push_back(f.caption);
        EXPECT_EQ(kept, c.kept) << c.mode;
    }
    // The parts master numbers its rows.
    settings("[MEMOSET]\r\nITEMCODE=部品コード\r\n[SET]\r\n7SETDATA=部品コード,倉庫番号,名称\r\n[CSV_COL]\r\nITEM_COL=3,1\r\n");
    // The number is the row's place in the layout and not its catalogue position: 名称 is third in
    // the catalogue but shows as 1.
    EXPECT_EQ(captions(LayoutEdit::load(*LayoutModeOf(7))), (Texts{"1,名称", "2,部品コード"}));
}

TEST_F(Layouts, ChangeMarkIsAPureComparison)
{
    const LayoutState stored{.format = "1", .columns = "1,2", .catalogue = "5,6", .widths = "5,6"};
    EXPECT_FALSE(IsLayoutChanged(stored, stored));
    // Blanks around a value do not count as a change, whereas the order of the columns does, as
    // 2,1 against 1,2 shows below.
    EXPECT_FALSE(IsLayoutChanged(stored, {.format = "1", .columns = " 1,2 ", .catalogue = "5,6 ", .widths = "5,6"}));
    EXPECT_TRUE(IsLayoutChanged(stored, {.format = "2", .columns = "1,2", .catalogue = "5,6", .widths = "5,6"}));
    EXPECT_TRUE(IsLayoutChanged(stored, {.format = "1", .columns = "2,1", .catalogue = "5,6", .widths = "5,6"}));
    EXPECT_TRUE(IsLayoutChanged(stored, {.format = "1", .columns = "1,2", .catalogue = "5,6", .widths = "5,7"}));
}

}  // namespace
}  // namespace settings
