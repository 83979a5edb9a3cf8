#include "designer/scale_object.h"

#include "common/yvlib.h"
#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace designer {

namespace {

constexpr std::uint16_t kScaleKindSource = labelformat::kKindScale | kSourceNone;
constexpr std::int32_t kJapanese = 1041, kEnglish = 1033;
constexpr int kTypesJapanese = 11;
constexpr int kSecondModeModels = 22;
constexpr int kFollowType7 = 25;

// Each type's list: its size and its name. The engine takes no reading and
// only opens the serial port, so a name says what sets the types apart
// here (the shared list of 0 and 3, type 4's character types,
// type 6's second reading mode, type 10's fixed line settings, type 11
// offered outside Japan only), and each carries its number as the format
// stores it. Type 7 on an English installation lists type 6's models.
struct ScaleType {
    int models;
    const char* name;
};
constexpr std::array<ScaleType, kScaleTypes> kTypes{{
    {2, "標準シリアル (形式0)"},
    {6, "シリアル計量器 (形式1)"},
    {3, "シリアル計量器 (形式2)"},
    {2, "標準シリアル (形式3)"},
    {26, "機種で文字種別が決まる計量器 (形式4)"},
    {2, "シリアル計量器 (形式5)"},
    {28, "第2方式でも読める計量器 (形式6)"},
    {6, "シリアル計量器 (形式7)"},
    {4, "シリアル計量器 (形式8)"},
    {2, "シリアル計量器 (形式9)"},
    {5, "ポートと速度だけ設定する計量器 (形式10)"},
    {11, "海外向け計量器 (形式11)"},
}};

// What a model of type 4 stores, in its name.
const char* charTypeText(std::uint16_t charType)
{
    switch (charType) {
        case 0:
            return " (英数字)";
        case kCharDoubleByte:
            return " (全角)";
        default:
            return " (数字)";
    }
}

bool validType(int type)
{
    return type >= 0 && type < kScaleTypes;
}

// The list a type shows: type 7 on an English installation is type 6's.
int listType(int type, std::int32_t language)
{
    return type == 7 && language == kEnglish ? kScaleTypeWithSecondMode : type;
}

}  // namespace

int scaleTypeCount(std::int32_t language)
{
    return language == kJapanese ? kTypesJapanese : kScaleTypes;
}

std::string scaleTypeName(int type)
{
    return validType(type) ? kTypes[static_cast<std::size_t>(type)].name : std::string();
}

int scaleModelCount(int type, bool secondMode, std::int32_t language)
{
    if (!validType(type)) return 0;
    const int list = listType(type, language);
    if (list == kScaleTypeWithSecondMode && secondMode && type == kScaleTypeWithSecondMode) return kSecondModeModels;
    return kTypes[static_cast<std::size_t>(list)].models;
}

std::string scaleModelName(int type, int model, bool secondMode, std::int32_t language)
{
    if (model < 0 || model >= scaleModelCount(type, secondMode, language)) return {};
    std::string name = "機種 " + std::to_string(model + 1);
    if (listType(type, language) == kScaleTypeByModel) name += charTypeText(scaleCharType(kScaleTypeByModel, model));
    return secondMode ? name + " (第2方式)" : name;
}

int scaleFollowCount(int type, std::int32_t language)
{
    if (!validType(type)) return 0;
    if (type == 7) return language == kEnglish ? kTypes[kScaleTypeWithSecondMode].models : kFollowType7;
    return kTypes[static_cast<std::size_t>(type)].models;
}

std::uint16_t scaleCharType(int type, int model)
{
    if (type != kScaleTypeByModel) return kCharNumeric;
    static constexpr int kAlphanumeric[] = {1, 3, 4, 5, 7, 8, 15, 20, 22, 23};
    static constexpr int kDoubleByte[] = {16, 25};
    if (std::find(std::begin(kAlphanumeric), std::end(kAlphanumeric), model) != std::end(kAlphanumeric)) return 0;
    if (std::find(std::begin(kDoubleByte), std::end(kDoubleByte), model) != std::end(kDoubleByte))
        return kCharDoubleByte;
    return kCharNumeric;
}

void FollowScaleTypeFnV(labelformat::FormatDocument& doc, std::size_t row, std::int32_t language)
{
    if (row >= doc.count()) return;
    const labelformat::RecordView own = doc.record(row);
    if (own.size() < kScaleOption) return;
    const std::uint8_t type = own.u8(kScaleType);
    const std::uint16_t port = own.u16(kScalePort);
    const int count = scaleFollowCount(type, language);
    for (std::size_t other = 0; other < doc.count(); ++other) {
        if (other == row || doc.entries()[other].kind() != labelformat::kKindScale) continue;
        labelformat::Record r = doc.record(other);
        if (r.size() < kScaleOption) continue;
        r.setU8(kScaleType, type);
        r.setU16(kScalePort, port);
        if (r.u8(kScaleModel) >= count) r.setU8(kScaleModel, 0);
    }
}

int EditScaleObjectFnSW(EditProtocol& p, std::size_t row, bool isNew)
{
    labelformat::FormatDocument& doc = p.workspace().doc;
    if (isNew) {
        std::string copy = p.workingCopy(labelformat::kKindText);
        copy.resize(kTextRecordSize, '\0');
        // The type, model and settings of the format's last scale object.
        for (std::size_t i = doc.count(); i-- > 0;) {
            if (doc.entries()[i].kind() != labelformat::kKindScale) continue;
            const std::string_view last = doc.record(i).bytes();
            if (last.size() >= kScaleOption) std::copy_n(last.begin() + kScaleType, 4, copy.begin() + kScaleType);
            break;
        }
        p.workingCopy(labelformat::kKindScale) = copy;
    }
    if (p.openWithSteps(row, labelformat::kKindScale, isNew) != 0) return -1;
    FollowScaleTypeFnV(doc, row, GetKeyLangFnLG());
    return 0;
}

// A new object: no stretching, no second mode, no characters per line, no
// characters, no option, no prompt and input mode 0; an existing one gets
// its prompt, input mode and length into the edit record.
void loadScaleObject(EditSession& s)
{
    if (s.isNew) {
        s.working.resize(kTextRecordSize, '\0');
        setTextU32(s.working, kTextFlags, textU32(s.working, kTextFlags) & ~(0x2u | kScaleSecondMode));
        setTextU16(s.working, kTextCharsPerLine, 0);
        setTextU16(s.working, kTextLength, 0);
        s.working[kScaleOption] = static_cast<char>(s.working[kScaleOption] & ~kScaleOptionBit);
        s.working.resize(kScaleRecord, '\0');
        s.edit = ObjectEditRec{};
        s.edit.flags = kEntryPrinted;
    }
    s.working.resize(std::max(s.working.size(), kScaleRecord), '\0');
    s.edit.kindSource = kScaleKindSource;
    const std::string prompt = s.working.substr(kScalePrompt, kScalePromptMost + 1);
    const std::string kept = prompt.substr(0, std::min(prompt.find('\0'), kScalePromptMost));
    std::memset(s.edit.inputParameter, 0, sizeof s.edit.inputParameter);
    std::copy(kept.begin(), kept.end(), s.edit.inputParameter);
    s.edit.inputMode = static_cast<std::uint8_t>(s.edit.flags & kScaleInputModeMask);
    s.edit.inputLength = textU16(s.working, kTextLength);
}

// The text record and the prompt; the entry's type from the scale type and
// model, the prompt bit and the input mode.
void storeScaleObject(EditSession& s)
{
    std::string rec = s.working.substr(0, kTextRecordSize);
    rec.resize(kTextRecordSize, '\0');
    rec += std::string(s.edit.inputParameter, strnlen(s.edit.inputParameter, kScalePromptMost));
    rec += '\0';
    s.working = std::move(rec);
    const std::uint16_t type = scaleCharType(static_cast<std::uint8_t>(s.working[kScaleType]),
                                             static_cast<std::uint8_t>(s.working[kScaleModel]));
    s.edit.kindSource = kScaleKindSource;
    s.edit.flags = static_cast<std::uint16_t>((s.edit.flags & kEntryPrinted) | type | kScalePromptFollows |
                                              (s.edit.inputMode & kScaleInputModeMask));
    s.edit.dataLength = textU16(s.working, kTextLength);
}

}  // namespace designer
