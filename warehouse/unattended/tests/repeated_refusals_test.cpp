// A job that refuses the same thing every minute says so when it starts
// and when it ends, not every minute; a file's own record lines and plain
// information always go through.
#include "warehouse/unattended/repeated_refusals.h"

#include "warehouse/frame/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unattended {
namespace {

using Lines = std::vector<std::string>;

// Each round's lines, those admitted, then what the round's end wrote.
Lines run(RepeatedRefusals& r, const Lines& logged)
{
    Lines written;
    for (std::size_t i = 0; i + 1 < logged.size(); i += 2)
        if (r.admit(logged[i], logged[i + 1])) written.push_back(logged[i] + " " + logged[i + 1]);
    r.endRound([&](const std::string& c, const std::string& t) { written.push_back(c + " " + t); });
    return written;
}

TEST(RepeatedRefusals, AConditionIsWrittenWhenItStartsAndWhenItEnds)
{
    RepeatedRefusals r;
    const Lines noLayout = {"ER", "入庫データの受信項目が設定されていません！",
                            "ER", "出庫データの受信項目が設定されていません！",
                            "ER", "出庫データの受信項目が設定されていません！"};
    EXPECT_EQ(run(r, noLayout),
              (Lines{"ER 入庫データの受信項目が設定されていません！", "ER 出庫データの受信項目が設定されていません！"}))
        << "the goods-out line once, though both kinds of goods met it";
    EXPECT_EQ(run(r, noLayout), Lines{});
    EXPECT_EQ(run(r, noLayout), Lines{});
    // The goods-in layout set: its line ends, the goods-out one stays quiet.
    EXPECT_EQ(run(r, {"ER", "出庫データの受信項目が設定されていません！"}),
              (Lines{"INFO 次の状態は解消しました：入庫データの受信項目が設定されていません！"}));
    EXPECT_EQ(run(r, {}), (Lines{"INFO 次の状態は解消しました：出庫データの受信項目が設定されていません！"}));
    EXPECT_EQ(run(r, noLayout).size(), 2u) << "met again: written again";
}

TEST(RepeatedRefusals, RecordLinesAndInformationAlwaysGoThrough)
{
    RepeatedRefusals r;
    const Lines file = {"ER", "[#0002]入庫指示数[abc]エラー；", "INFO", "取込を終了しました。", "WR", "[#0003]警告"};
    EXPECT_EQ(run(r, file).size(), 3u);
    EXPECT_EQ(run(r, file).size(), 3u) << "the next file's refusals are its own";
}

}  // namespace
}  // namespace unattended
