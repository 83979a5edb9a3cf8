#include "warehouse/import/record_tables.h"

#include "platform/vb.h"
#include "warehouse/values/text.h"

namespace hostimport {

std::string TrimmedField(const std::string& value)
{
    return platform::vb::Trim(value);
}

bool PassesCheck(CheckTest test, std::int32_t limit, const std::string& value)
{
    switch (test) {
        case CheckTest::MaxBytes:
            return values::ByteLength(value) <= limit;
    }
    return false;
}

std::string CheckFailureText(const std::string& caption, const std::string& value, CheckTail tail)
{
    const char* words = tail == CheckTail::Over ? "]の長さはオーバーしました！" : "]エラー";
    return caption + "[" + value + words + "；";
}

}  // namespace hostimport
