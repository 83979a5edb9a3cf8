// The lists the master screens print, through the recording stand-in
// engine: the format named by the screen's [Format] key, the class list's
// head record, and each grid row as one record of its print columns.
#include "master_screens_fixture.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "printengine/recording_engine.h"
#include "warehouse/frame/print_engine.h"

#include <dlfcn.h>
#include <filesystem>

namespace masters::screens {
namespace {

using namespace testing;
using platform::ui::Button;

struct PrintCase {
    std::string name;
    std::string form;
    std::string formatKey;
    std::string rows;  // statements that fill the table
    Texts calls;       // after the format: what the engine is sent
};
WMS_CASE_PRINTS_NAME(PrintCase)

const PrintCase kPrints[] = {
    {"ClassWithItsHeadRecord",
     kClassGrid,
     "ClassList",
     "INSERT INTO t_class (code, name) VALUES ('1', '板'), ('2', 'ネジ')",
     {"YvSetPrintHeadData \"\"＊＊＊＊＊部品分類リスト＊＊＊＊＊ \"\"", "YvSetPrintData \"\"1\",\"板 \"\", 1",
      "YvSetPrintData \"\"2\",\"ネジ\"\", 0", "YvPrintLabel"}},
    {"ReasonFourFieldsWithTheFlagsAsShown",
     kReasonGrid,
     "ReasonList",
     "INSERT INTO t_reason (code, name, sendflag, updateflag) VALUES ('101', '入庫', '1', '7')",
     {"YvSetPrintData \"\"101\",\"入庫\",\"する\",\"7\"\", 1", "YvPrintLabel"}},
    {"SupplierNineFieldsAQuoteAndCommaKeptInsideItsField",
     kSupplyGrid,
     "SupplyList",
     "INSERT INTO t_supply (code, name, person, postno, address, tel, fax, email, memo) VALUES "
     "('S1', 'A\",B', 'p', '1000001', 'ad', 't', 'f', 'e', 'm')",
     {"YvSetPrintData \"\"S1\",\"A”,B\",\"p\",\"1000001\",\"ad\",\"t\",\"f\",\"e\",\"m\"\", 1", "YvPrintLabel"}},
    {"DestinationNineFields",
     kDestGrid,
     "DestinationList",
     "INSERT INTO t_dest (code, name) VALUES ('D1', 'Kita')",
     {"YvSetPrintData \"\"D1\",\"Kita\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\", 1", "YvPrintLabel"}},
    {"UserFourFieldsEachFollowedByACommaMasksOnly",
     kUserGrid,
     "UserList",
     "DELETE FROM t_person; INSERT INTO t_person (id, name, password, userlevel) VALUES ('u1', 'Ichi', 'secret', "
     "'0')",
     {"YvSetPrintData \"\"u1\",\"Ichi\",\"******\",\"管理権限\",\", 1", "YvPrintLabel"}},
};

class MasterPrint : public MasterScreenTest<std::tuple<Dialect, PrintCase>> {
protected:
    const PrintCase& row() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        MasterScreenTest::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "list.fmt") << "format";
        setSettings("[Format]\r\n" + row().formatKey + "=list.fmt\r\n");
    }
    void TearDown() override
    {
        frame::printEngine().close();
        MasterScreenTest::TearDown();
    }
};

TEST_P(MasterPrint, SendsEveryGridRowAsItsRecord)
{
    std::string rows = row().rows;
    for (std::size_t at; (at = rows.find("; ")) != std::string::npos; rows = rows.substr(at + 2))
        db_->exec(rows.substr(0, at));
    db_->exec(rows);
    open(row().form);
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), Texts{"リストを印刷します、よろしいですか？"});
    Texts c = engineCalls();
    ASSERT_GE(c.size(), 2u);
    EXPECT_NE(c[1].find("Rft/list.fmt"), std::string::npos) << c[1];
    c.erase(c.begin(), c.begin() + 2);
    // A bare entry name stands for a call whose arguments the case does
    // not spell out.
    ASSERT_EQ(c.size(), row().calls.size());
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (row().calls[i].find(' ') == std::string::npos)
            EXPECT_EQ(c[i].substr(0, c[i].find(' ')), row().calls[i]);
        else
            EXPECT_EQ(c[i], row().calls[i]);
        EXPECT_EQ(c[i].find("secret"), std::string::npos) << "a password is never printed";
    }
    EXPECT_TRUE(enabled("SCmd_Print"));
}

TEST_P(MasterPrint, AMissingFormatPrintsNothingAndPrintStaysAvailable)
{
    std::filesystem::remove(root_.rft() / "list.fmt");
    db_->exec(row().form == kUserGrid ? "INSERT INTO t_person (id, userlevel) VALUES ('zz', '1')"
                                      : row().rows.substr(0, row().rows.find("; ")));
    open(row().form);
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Print_Click();
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts()[1].rfind("フォーマットファイルが存在しません！", 0), 0u) << boxTexts()[1];
    EXPECT_EQ(engineCalls().size(), 1u) << "only the engine's opening";
    EXPECT_TRUE(enabled("SCmd_Print"));
}

INSTANTIATE_TEST_SUITE_P(Lists, MasterPrint, records::testing::onBothDatabases(kPrints),
                         records::testing::DialectCaseName{});

}  // namespace
}  // namespace masters::screens
