// The recent format list: its order when formats are added again, the
// oldest falling out, removal by command, the menu items it makes, the
// settings file it is kept in (CP932, read back through iconv), and the
// file menu commands that open an entry or drop one that no longer opens.
#include "designer_env.h"
#include "designer/recent_formats.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace designer::testing {
namespace {

using Entries = std::array<std::string, kRecentCount>;

struct AddCase {
    const char* name;
    std::vector<std::string> added;
    Entries after;
};
WMS_CASE_PRINTS_NAME(AddCase)

class RecentOrder : public ::testing::TestWithParam<AddCase> {};

TEST_P(RecentOrder, NewestFirst)
{
    const AddCase& c = GetParam();
    RecentFormats r;
    for (const std::string& path : c.added) r.AddMruFormatFnV(path);
    EXPECT_EQ(r.entries(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Recent, RecentOrder,
    ::testing::Values(AddCase{"ThirdAgainMovesToTheTop", {"/a.fmt", "/b.fmt", "/c.fmt", "/a.fmt"},
                              {"/a.fmt", "/c.fmt", "/b.fmt", "", ""}},
                      AddCase{"SixthDropsTheOldest",
                              {"/1.fmt", "/2.fmt", "/3.fmt", "/4.fmt", "/5.fmt", "/6.fmt"},
                              {"/6.fmt", "/5.fmt", "/4.fmt", "/3.fmt", "/2.fmt"}},
                      AddCase{"FifthAgainKeepsAll",
                              {"/1.fmt", "/2.fmt", "/3.fmt", "/4.fmt", "/5.fmt", "/1.fmt"},
                              {"/1.fmt", "/5.fmt", "/4.fmt", "/3.fmt", "/2.fmt"}},
                      AddCase{"CaseIgnored", {"/a/L.FMT", "/b.fmt", "/a/l.fmt"}, {"/a/l.fmt", "/b.fmt", "", "", ""}}),
    platform::testing::CaseName{});

TEST(RecentFormats, RemovalAndTheMenu)
{
    RecentFormats r;
    EXPECT_TRUE(r.BuildMruMenuFnV().empty()) << "no separator for an empty list";
    for (const char* p : {"/c.fmt", "/b.fmt", "/a.fmt"}) r.AddMruFormatFnV(p);
    EXPECT_EQ(r.GetMruFormatNameFnPUB(2032), "/b.fmt");
    EXPECT_EQ(r.GetMruFormatNameFnPUB(2036), "");
    EXPECT_EQ(r.RemoveMruFormatFnSW(2030), -1);
    EXPECT_EQ(r.RemoveMruFormatFnSW(2032), 0);
    EXPECT_EQ(r.entries(), (Entries{"/a.fmt", "/c.fmt", "", "", ""}));
    const std::vector<RecentMenuItem> items = r.BuildMruMenuFnV();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 2030);
    EXPECT_EQ(items[1].id, 2031);
    EXPECT_EQ(items[1].text, "(&1)/a.fmt");
    EXPECT_EQ(items[2].text, "(&2)/c.fmt");
}

std::string iconvToUtf8(const fs::path& file)
{
    const std::string command = "iconv -f CP932 -t UTF-8 '" + file.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return out;
}

// The settings file holds the Japanese path in CP932; saved and loaded
// again the list is the same.
TEST(RecentFormats, KeptInTheSettingsFileInCp932)
{
    platform::testing::TempDir dir;
    const std::string ini = (dir.path() / "MARQUILL.INI").string();
    RecentFormats r;
    r.AddMruFormatFnV("/tmp/出荷/ラベル.fmt");
    r.AddMruFormatFnV("/tmp/b.fmt");
    ASSERT_TRUE(r.SaveMruFormatsFnV(ini));
    const std::string raw = platform::testing::readFile(ini);
    EXPECT_EQ(raw.find("ラベル"), std::string::npos) << "not UTF-8 in the file";
    const std::string text = iconvToUtf8(ini);
    EXPECT_NE(text.find("[MRU Format List]"), std::string::npos) << text;
    EXPECT_NE(text.find("File2=/tmp/出荷/ラベル.fmt"), std::string::npos) << text;
    RecentFormats again;
    again.LoadMruFormatsFnV(ini);
    EXPECT_EQ(again.entries(), r.entries());
}

// Through the frame: formats opened and saved enter the list and the
// menu; an entry opens from its command; one that no longer opens leaves
// the list and the menu shortens.
TEST(RecentFormats, FileMenuOpensAndDropsEntries)
{
    DesignerEnv env;
    ASSERT_FALSE(env.host.recentMenus.empty());
    EXPECT_TRUE(env.host.recentMenus.back().empty());
    std::vector<fs::path> files;
    for (const char* name : {"a.fmt", "b.fmt", "c.fmt"}) {
        env.openObjects({box(0, 0, 10, 10)}, name);
        files.push_back(env.dir / name);
    }
    ASSERT_EQ(env.frame.recentFormats().GetMruFormatNameFnPUB(2031), files[2].string());
    env.frame.FmtCommandFnV(2033);  // a.fmt, the third
    EXPECT_EQ(env.doc().path(), files[0]);
    EXPECT_EQ(env.frame.recentFormats().entries(),
              (Entries{files[0].string(), files[2].string(), files[1].string(), "", ""}));
    ASSERT_EQ(env.host.recentMenus.back().size(), 4u);
    fs::remove(files[1]);
    env.messages.errors.clear();
    env.frame.FmtCommandFnV(2033);  // b.fmt, gone
    EXPECT_FALSE(env.messages.errors.empty());
    EXPECT_EQ(env.frame.recentFormats().entries(), (Entries{files[0].string(), files[2].string(), "", "", ""}));
    EXPECT_EQ(env.host.recentMenus.back().size(), 3u);
    // Saved under a name, the format comes first.
    const fs::path saved = env.dir / "d.fmt";
    env.host.saveNames.push_back(saved);
    env.frame.FmtCommandFnV(2025);
    EXPECT_EQ(env.frame.recentFormats().GetMruFormatNameFnPUB(2031), saved.string());
    // The settings file holds the list as it stands.
    RecentFormats kept;
    kept.LoadMruFormatsFnV();
    EXPECT_EQ(kept.entries(), env.frame.recentFormats().entries());
}

}  // namespace
}  // namespace designer::testing
