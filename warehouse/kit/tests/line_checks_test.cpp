// What the line screens check alike in a typed quantity.
#include "warehouse/kit/line_checks.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"
#include "warehouse/kit/messages.h"

namespace kit {
namespace {

struct RefusalCase {
    std::string name;
    std::string typed;
    const char* refusal;
};
WMS_CASE_PRINTS_NAME(RefusalCase)

class QuantityRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(QuantityRefusals, NamesWhyAQuantityIsRefused)
{
    const RefusalCase& c = GetParam();
    testing::KitEnv env;
    const char* refusal = QuantityRefusal(c.typed);
    EXPECT_EQ(refusal ? std::string(refusal) : std::string("taken"), c.refusal ? c.refusal : "taken");
}

// A negative quantity is the caller's to judge: it is a number.
INSTANTIATE_TEST_SUITE_P(
    Kit, QuantityRefusals,
    ::testing::Values(RefusalCase{"Whole", "12", nullptr}, RefusalCase{"Decimals", "1.25", nullptr},
                      RefusalCase{"TheLargest", "99999999", nullptr}, RefusalCase{"Negative", "-3", nullptr},
                      RefusalCase{"AboveTheLargest", "99999999.5", kTooLarge},
                      RefusalCase{"Letters", "12a", kDigitsOnly}, RefusalCase{"Empty", "", kDigitsOnly}),
    platform::testing::CaseName{});

}  // namespace
}  // namespace kit
