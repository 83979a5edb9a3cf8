// The configuration record's exchange with the test's printer over UDP:
// the record goes big-endian and comes back as it went, a printer's own
// record is read into host order, and a refusal by status is a failure
// with the printer's message.
#include "qkd_fixture.h"

#include <stdexcept>

namespace printengine::testing {
namespace {

namespace proto = protocols::qkd;

const proto::ConfigField& fieldOf(int item)
{
    const proto::ConfigField* f = proto::configFieldOf(item);
    if (!f) throw std::invalid_argument("no field for the item");
    return *f;
}

class QkdConfigExchange : public QkdTest {
protected:
    void SetUp() override
    {
        QkdTest::SetUp();
        if (!startPrinter(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
        ini(udpSettings(kQkdTypes[1]));
        ASSERT_EQ(QKD3000_OnInitEx(nullptr, 16, 0, 0), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    }
};

TEST_F(QkdConfigExchange, SendsBigEndianAndLoadsWhatThePrinterHolds)
{
    proto::QkdConfigRec sent;
    proto::setConfigValue(sent, fieldOf(19906), 61);
    proto::setConfigValue(sent, fieldOf(19916), 0x0A0B);
    proto::setConfigValue(sent, fieldOf(20829), -12);
    ASSERT_EQ(QKD3000_SendConfig(nullptr, sent), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    const sim::Bytes held = printer->script().config;
    ASSERT_EQ(held.size(), proto::kConfigSize);
    EXPECT_EQ(held[0], 61);
    EXPECT_EQ(held[10], 0x0A);
    EXPECT_EQ(held[11], 0x0B);
    EXPECT_EQ(held[16], 0xFF);
    EXPECT_EQ(held[17], 0xF4);

    printer->change([](sim::Script& s) {
        s.config[6] = 0x01;  // gap sensor position 0x0102
        s.config[7] = 0x02;
        s.config[28] = 0x5A;  // the printer's own tail
    });
    proto::QkdConfigRec loaded;
    ASSERT_EQ(QKD3000_LoadConfig(nullptr, &loaded), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    EXPECT_EQ(proto::configValue(loaded, fieldOf(19914)), 0x0102);
    EXPECT_EQ(proto::configValue(loaded, fieldOf(19916)), 0x0A0B);
    EXPECT_EQ(proto::configValue(loaded, fieldOf(20829)), -12);
    EXPECT_EQ(loaded.bytes[28], 0x5A);
    EXPECT_TRUE(printer->faults().empty());
}

TEST_F(QkdConfigExchange, ARefusalByStatusFailsWithThePrintersMessage)
{
    printer->change([](sim::Script& s) { s.refuse = "PS"; });
    proto::QkdConfigRec r;
    r.bytes[0] = 9;
    EXPECT_EQ(QKD3000_LoadConfig(nullptr, &r), -1);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), proto::msg::StatusBase + 3);
    EXPECT_EQ(r.bytes[0], 9);  // nothing taken
    EXPECT_EQ(QKD3000_SendConfig(nullptr, r), -1);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), proto::msg::StatusBase + 3);
    EXPECT_EQ(printer->script().config, sim::Bytes(proto::kConfigSize, 0));
}

}  // namespace
}  // namespace printengine::testing
