// The scale object's dialog on the offscreen platform: the record and the
// entry OK writes, the other scale objects following its type and serial
// port, the lists of each type and reading mode, the scale's input form,
// the serial port of type 10, and a new object taking the last one's type.
#include "designer/scale_object.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "platform/test_cases.h"
#include "platform/ui/dialog_items.h"
#include "scale_dialog.h"
#include "source_dialogs.h"
#include "split_dialogs.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QRegularExpression>

#include <map>
#include <string>
#include <vector>

namespace designer::testing {
namespace {

namespace lf = labelformat;
using app::kIdOk;

const Step kOk{Act::Press, kIdOk};
constexpr std::int32_t kJapanese = 1041, kEnglish = 1033;

// Picks by the text shown, not by index. The names come from the same functions the designer
// declares, so the scripts need no spelled-out names of their own.
Step choose(int id, const std::string& text)
{
    return {Act::Choose, id, text};
}
Step chooseType(int type)
{
    return choose(app::kIdScaleType, scaleTypeName(type));
}
// The model's name depends on the reading mode and the language as well as the type, so both have
// to match the state of the dialog when the step runs. Japanese is the default; a script for an
// English dialog passes kEnglish.
Step chooseModel(int type, int model, bool second = false, std::int32_t language = kJapanese)
{
    return choose(app::kIdScaleModel, scaleModelName(type, model, second, language));
}

// A scale object of 5 characters of this type, model and port word.
Object scale(std::uint8_t type, std::uint8_t model, std::uint16_t port)
{
    // The caller gets an object ready to be put in a Spec. Type, model and port word lie at bytes
    // 68, 69 and 70 of the record, the places the tests read back.
    Object o = smallest(lf::kKindScale);
    o.kindSource = 0x93;
    // 0x80 | 0x40 | 0x10. The bits under 0x60 hold the character type, here 0x40, which is what
    // scaleCharType gives for type 3 model 1, for example.
    o.flags = 0xD0;
    o.dataLength = 5;
    // 128 bytes and the closing NUL of an empty prompt. A prompt lengthens the record by its
    // characters: WEIGHT makes it 135.
    o.record.resize(129, '\0');
    // The length stands in the record too, so it is set to the same 5 as dataLength above.
    put16(o.record, 66, 5);
    o.record[68] = static_cast<char>(type);
    o.record[69] = static_cast<char>(model);
    put16(o.record, 70, port);
    return o;
}

// Row 0 is a text, rows 1 to 3 are scales. An OK in one scale's dialog must carry its type and
// port word to the other two, while each keeps its own model as long as the new type has that many
// models; otherwise the model falls back to 0.
TEST(ScaleDialog, OthersFollowTheTypeAndPortKeepingModelsBelowTheCount)
{
    ObjectDialogEnv env;
    Spec spec = textsOfLengths({3});
    spec.objects.push_back(scale(0, 1, 0x0005));
    spec.objects.push_back(scale(0, 1, 0x0000));
    spec.objects.push_back(scale(4, 20, 0x0000));
    env.open(spec);
    // One script for each opening, in order: the first serves the edit of row 1, the second the
    // edit of row 2 further down.
    env.runner.scripts["DIALOG_SCALE"] = {{chooseType(4), chooseModel(4, 16), kOk}, {{chooseType(2), kOk}}};
    env.frame.edit().EditObjectFnV(1, 0);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});
    const std::string first = env.record(1);
    EXPECT_EQ(first[68], 4);
    EXPECT_EQ(first[69], 16);
    EXPECT_EQ(env.doc().entries()[1].kindSource, 0x93);
    // scaleCharType(4, 16) is 0x20, so the 0x40 the object started with has to be replaced, not
    // merely added to.
    EXPECT_EQ(env.doc().entries()[1].flags, 0x80 | 0x20 | 0x10);  // model 16 is double-byte
    for (std::size_t row : {2u, 3u}) {
        EXPECT_EQ(env.record(row)[68], 4) << row;
        // 0x0005 was the port word of row 1 alone; rows 2 and 3 started with 0.
        EXPECT_EQ(textU16(env.record(row), 70), 0x0005) << row;
    }
    // Type 4 has 26 models, so 1 and 20 are both below the count and stay.
    EXPECT_EQ(env.record(2)[69], 1);
    EXPECT_EQ(env.record(3)[69], 20);
    // Type 2 has 3 models: models 16 and 20 do not stay.
    env.frame.edit().EditObjectFnV(2, 0);
    // Edited through row 2 this time: the change also reaches the row before it.
    EXPECT_EQ(env.record(1)[68], 2);
    EXPECT_EQ(env.record(1)[69], 0);
    EXPECT_EQ(env.record(3)[69], 0);
}

// One run of the dialog for a new scale object. The members have defaults so that a case names
// only what it needs, but a case with written left true must give a check, since calling an empty
// std::function throws.
struct ScaleCase {
    const char* name;
    Script script;
    // Replies to the messages the dialog asks, and below in asked the numbers of the messages
    // expected. A case that leaves asked empty also proves that no question came up.
    std::deque<int> answers = {};
    // Steps for the input form opened from the scale's dialog; left empty, no script is set for
    // that form.
    Script input = {};
    bool written = true;
    std::function<void(const std::string& rec, const lf::FmtObjectEntry& e)> check = {};
    std::vector<std::uint16_t> asked = {};
};
WMS_CASE_PRINTS_NAME(ScaleCase)

const ScaleCase kCases[] = {
    {.name = "SecondModeOfType6ListsTwentyTwoAndStoresBit14",
     .script = {chooseType(6), press(app::kIdScaleSecondMode), chooseModel(6, 21, true), type(app::kIdScaleLength, "6"),
                kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // Model 21 is the last of the 22 that the second mode lists, and the mode itself is
             // kept in the record's flags, not in the type or model byte.
             EXPECT_TRUE(textU32(rec, kTextFlags) & kScaleSecondMode);
             EXPECT_EQ(rec[68], 6);
             EXPECT_EQ(rec[69], 21);
             EXPECT_EQ(e.flags & 0x60, 0x40);
             EXPECT_EQ(e.dataLength, 6);
         }},
    {.name = "AnotherTypeLeavesTheSecondMode",
     .script = {chooseType(6), press(app::kIdScaleSecondMode), chooseType(2), type(app::kIdScaleLength, "6"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry&) {
             // The second mode was pressed under type 6; choosing type 2 has to clear its flag and
             // start the model at 0.
             EXPECT_FALSE(textU32(rec, kTextFlags) & kScaleSecondMode);
             EXPECT_EQ(rec[68], 2);
             EXPECT_EQ(rec[69], 0);
         }},
    {.name = "SixCharacterPromptMakes135Bytes",
     .script = {chooseType(6), press(app::kIdScaleSecondMode), press(app::kIdScaleInput), kOk},
     .input = {press(app::kIdInputModeFirst + 1), type(app::kIdInputParameter, "WEIGHT"),
               type(app::kIdInputLength, "7"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // 128 fixed bytes, 6 characters and the NUL: 128 + 6 + 1 = 135.
             ASSERT_EQ(rec.size(), 135u);
             EXPECT_EQ(rec.substr(128), std::string("WEIGHT") + '\0');
             // 0x40 is the character type and the low 1 goes with the input mode, the second
             // button, pressed in the form.
             EXPECT_EQ(e.flags, 0x80 | 0x40 | 0x10 | 1);
             // No length is typed in the scale's own dialog here; the 7 comes back from the input
             // form.
             EXPECT_EQ(e.dataLength, 7);
         }},
    {.name = "ModelsOfType4DecideTheCharacterType",
     .script = {chooseType(4), chooseModel(4, 15), press(app::kIdScaleOption), type(app::kIdScaleLength, "3"), kOk},
     .check =
         [](const std::string& rec, const lf::FmtObjectEntry& e) {
             // Model 15 is the last of type 4 before the double-byte ones begin at 16, and its
             // character type is 0.
             EXPECT_EQ(e.flags & 0x60, 0);
             EXPECT_EQ(rec[72] & 1, 1);
             EXPECT_EQ(rec.size(), 129u);
         }},
    {.name = "NoCharactersAsks50016",
     .script = {kOk},
     .answers = {7},
     .written = false,
     .asked = {50016}},
};

class ScaleObjectDialog : public ::testing::TestWithParam<ScaleCase> {};

// Creates the object through the menu command and compares the outcome. A refused OK has to leave
// the count and the data bytes as they were. A stored object is then opened once more and
// confirmed unchanged.
TEST_P(ScaleObjectDialog, StoresOnOkOnly)
{
    const ScaleCase& c = GetParam();
    ObjectDialogEnv env;
    env.dialogs.setLanguage(kJapanese);
    env.open(textsOfLengths({3}));
    // Taken before the command, to compare with when nothing may be written.
    const std::string data = env.doc().data();
    env.runner.scripts["DIALOG_SCALE"] = {c.script};
    if (!c.input.empty()) env.runner.scripts["DIALOG_INPUT"] = {c.input};
    env.messages.answers = c.answers;
    env.frame.FmtCommandFnV(2450 + lf::kKindScale);
    EXPECT_EQ(env.messages.asked, c.asked);
    EXPECT_TRUE(env.dialogs.missing().empty());
    if (!c.written) {
        EXPECT_EQ(env.doc().count(), 1u);
        EXPECT_EQ(env.doc().data(), data);
        return;
    }
    ASSERT_EQ(env.doc().count(), 2u);
    EXPECT_EQ(env.doc().entries()[1].kindSource, 0x93);
    c.check(env.record(1), env.doc().entries()[1]);
    // Opening the stored object and pressing OK alone must give the same record and flags, so the
    // dialog has to load all that it stores, the prompt and second mode included.
    const std::string stored = env.record(1);
    const lf::FmtObjectEntry entry = env.doc().entries()[1];
    env.runner.scripts["DIALOG_SCALE"] = {{kOk}};
    env.frame.edit().EditObjectFnV(1, 0);
    EXPECT_EQ(env.record(1), stored);
    EXPECT_EQ(env.doc().entries()[1].flags, entry.flags);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ScaleObjectDialog, ::testing::ValuesIn(kCases), platform::testing::CaseName{});

// A new scale object takes the type, model and port of the format's last.
TEST(ScaleDialog, NewObjectTakesTheLastScalesSettings)
{
    ObjectDialogEnv env;
    Spec spec = textsOfLengths({3});
    spec.objects.push_back(scale(2, 1, 0x0001));
    spec.objects.push_back(scale(5, 1, 0x0115));
    env.open(spec);
    // Only the length is typed, since OK on a new object without characters asks 50016. Type,
    // model and port are left as the dialog offers them.
    env.runner.scripts["DIALOG_SCALE"] = {{type(app::kIdScaleLength, "4"), kOk}};
    env.frame.FmtCommandFnV(2450 + lf::kKindScale);
    ASSERT_EQ(env.doc().count(), 4u);
    const std::string rec = env.record(3);
    EXPECT_EQ(rec[68], 5);
    EXPECT_EQ(rec[69], 1);
    EXPECT_EQ(textU16(rec, 70), 0x0115);
    // Row 1 was of type 2; storing the new object spreads its type just as an edit does.
    EXPECT_EQ(env.record(1)[68], 5) << "the others follow";
}

// An English installation lists 12 types and type 7 with type 6's models;
// the serial port of type 10 offers port and speed alone; the scale's
// input offers no mode 0.
TEST(ScaleDialog, ListsPortAndInputOfTheirForms)
{
    ObjectDialogEnv env;
    env.dialogs.setLanguage(kEnglish);
    env.open(textsOfLengths({3}));
    // Filled by the shown hook, one value for each opening, so their order and number tell which
    // forms came up. An item that is not found counts as open, so a missing control cannot pass
    // for a disabled one.
    std::vector<bool> dataBitsOpen, modeZeroOpen;
    env.runner.shown = [&](QDialog& d) {
        if (d.objectName() == "DIALOG_COM_CONFIG")
            dataBitsOpen.push_back(ui::itemEnabled(&d, app::kIdPortFirst + 2 * app::kPortFieldStride).value_or(true));
        if (d.objectName() == "DIALOG_INPUT")
            modeZeroOpen.push_back(ui::itemEnabled(&d, app::kIdInputModeFirst).value_or(true));
    };
    // Type 11 and model 27 of type 7 are the last entries of the English lists. The port form is
    // opened twice, under type 10 and then type 0, which gives the false and true expected below.
    env.runner.scripts["DIALOG_SCALE"] = {{chooseType(11), chooseType(7), chooseModel(7, 27, false, kEnglish),
                                           chooseType(10), press(app::kIdScalePort), chooseType(0),
                                           press(app::kIdScalePort), chooseType(6), press(app::kIdScaleSecondMode),
                                           press(app::kIdScaleInput), type(app::kIdScaleLength, "2"), kOk}};
    env.runner.scripts["DIALOG_COM_CONFIG"] = {{kOk}, {kOk}};
    // Cancelling the input form leaves the scale's dialog running, and its OK still stores the
    // object.
    env.runner.scripts["DIALOG_INPUT"] = {{press(app::kIdCancel)}};
    env.frame.FmtCommandFnV(2450 + lf::kKindScale);
    EXPECT_EQ(dataBitsOpen, (std::vector<bool>{false, true}));
    EXPECT_EQ(modeZeroOpen, std::vector<bool>{false});
    ASSERT_EQ(env.doc().count(), 2u);
    EXPECT_EQ(env.record(1)[68], 6);
}

// What the dialog's lists offer on each installation: names that say what
// is chosen (no placeholder letters or series), one name per model, each
// type's count as before, and type 4's models with the character type
// they store; the second reading mode's list of type 6 as well.
TEST(ScaleDialog, TheListsNameWhatIsChosenAndKeepTheirCounts)
{
    // The last alternative catches an empty name.
    const QRegularExpression placeholder(QStringLiteral("系列|機種 ?[A-Z]-\\d|^$"));
    struct Language {
        std::int32_t code;
        std::vector<int> counts;  // by type, then type 6 in the second mode
    };
    // Type 7 has 6 models in Japanese and 28 in English, and only English has the twelfth type
    // with its 11. The final 22 is the second mode of type 6, which is why the number of types is
    // the size less one.
    const Language languages[] = {{kJapanese, {2, 6, 3, 2, 26, 2, 28, 6, 4, 2, 5, 22}},
                                  {kEnglish, {2, 6, 3, 2, 26, 2, 28, 28, 4, 2, 5, 11, 22}}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.code);
        ObjectDialogEnv env;
        env.dialogs.setLanguage(language.code);
        env.open(textsOfLengths({3}));
        std::vector<int> counts;
        std::vector<std::string> faults;
        std::map<int, QStringList> models;
        QStringList types;
        // Gives back the items without repeats, so a doubled name both records a fault and lowers
        // the count.
        const auto listed = [&](QDialog& d, int id) {
            QStringList items;
            const auto* list = qobject_cast<QComboBox*>(ui::dialogItem(&d, id));
            for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
            if (items.removeDuplicates() > 0) faults.push_back("twice in list " + std::to_string(id));
            for (const QString& item : items)
                if (placeholder.match(item).hasMatch()) faults.push_back(item.toStdString());
            return items;
        };
        // Walks through the lists while the dialog is open. The script then cancels it, so nothing
        // is stored.
        env.runner.shown = [&](QDialog& d) {
            if (d.objectName() != "DIALOG_SCALE") return;
            auto* typeList = qobject_cast<QComboBox*>(ui::dialogItem(&d, app::kIdScaleType));
            types = listed(d, app::kIdScaleType);
            for (int t = 0; t < typeList->count(); ++t) {
                // Qt signals the change before this call returns, so the model list can be read
                // straight after it.
                typeList->setCurrentIndex(t);
                models[t] = listed(d, app::kIdScaleModel);
                counts.push_back(static_cast<int>(models[t].size()));
            }
            // The walk ended on the last type, so type 6 is chosen again before its second mode is
            // switched on.
            typeList->setCurrentIndex(kScaleTypeWithSecondMode);
            qobject_cast<QAbstractButton*>(ui::dialogItem(&d, app::kIdScaleSecondMode))->click();
            counts.push_back(static_cast<int>(listed(d, app::kIdScaleModel).size()));
        };
        env.runner.scripts["DIALOG_SCALE"] = {{press(app::kIdCancel)}};
        env.frame.FmtCommandFnV(2450 + lf::kKindScale);
        EXPECT_EQ(counts, language.counts);
        EXPECT_EQ(faults, std::vector<std::string>{});
        EXPECT_EQ(types.size(), static_cast<qsizetype>(language.counts.size() - 1));
        ASSERT_EQ(models[kScaleTypeByModel].size(), 26);
        // The endings must agree with scaleCharType: model 0 digits (0x40), 15 alphanumeric (0),
        // 16 double-byte (0x20).
        EXPECT_TRUE(models[kScaleTypeByModel][0].endsWith(QStringLiteral("(数字)")));
        EXPECT_TRUE(models[kScaleTypeByModel][15].endsWith(QStringLiteral("(英数字)")));
        EXPECT_TRUE(models[kScaleTypeByModel][16].endsWith(QStringLiteral("(全角)")));
    }
}

// Holds the edges of the tables: in type 4 the double-byte models run from 16 to 25, and 26, one
// past the last, gives 0x40 again.
TEST(ScaleObject, CharacterTypeAndModelCounts)
{
    EXPECT_EQ(scaleCharType(4, 16), 0x20);
    EXPECT_EQ(scaleCharType(4, 25), 0x20);
    EXPECT_EQ(scaleCharType(4, 15), 0);
    EXPECT_EQ(scaleCharType(4, 0), 0x40);
    EXPECT_EQ(scaleCharType(4, 26), 0x40);
    EXPECT_EQ(scaleCharType(3, 1), 0x40);
    EXPECT_EQ(scaleModelCount(6, true, kJapanese), 22);
    EXPECT_EQ(scaleModelCount(6, false, kJapanese), 28);
    EXPECT_EQ(scaleModelCount(7, false, kJapanese), 6);
    EXPECT_EQ(scaleModelCount(7, false, kEnglish), 28);
    // The limit for models of following objects is a count of its own: 25 for type 7 in Japanese,
    // although its list shows 6.
    EXPECT_EQ(scaleFollowCount(7, kJapanese), 25);
    EXPECT_EQ(scaleFollowCount(7, kEnglish), 28);
    EXPECT_EQ(scaleTypeCount(kJapanese), 11);
    EXPECT_EQ(scaleTypeCount(kEnglish), 12);
}

}  // namespace
}  // namespace designer::testing
