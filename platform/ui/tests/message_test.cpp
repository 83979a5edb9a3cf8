/*
 * Checks how showMessage gets an answer when no person gives one. While a ScriptedResponder is
 * alive its queued answers are used in order; without one, the box gets its default button and an
 * entry in the log. The helpers confirm3 and confirm build the two requests that the tests put up.
 * The last test checks the Japanese texts of Qt's own buttons.
 */
#include "platform/ui/message.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

using namespace platform::ui;

namespace {

// Both trailing buttons are Cancel, so Enter alone and closing the box give the same result in
// these tests.
MessageRequest confirm3()
{
    return {"title", "text", Icon::Question, Buttons::YesNoCancel, Button::Cancel, Button::Cancel};
}

// The trailing value is empty because a Yes/No box has no Cancel; the tests see the default, No,
// whenever no usable answer is scripted.
MessageRequest confirm()
{
    return {"title", "text", Icon::Question, Buttons::YesNo, Button::No, std::nullopt};
}

TEST(ScriptedResponderTest, AnswersInOrderAndRecords)
{
    ScriptedResponder r;
    // One answer is queued for each of the four calls below, so pending() has to be back at 0
    // after them.
    r.then(Button::Yes).then(std::nullopt).thenClose().then(Button::No);
    EXPECT_EQ(showMessage(confirm3()), Button::Yes);
    EXPECT_EQ(showMessage(confirm3()), Button::Cancel);  // Enter alone: default
    EXPECT_EQ(showMessage(confirm3()), Button::Cancel);  // closed
    EXPECT_EQ(showMessage(confirm()), Button::No);
    EXPECT_EQ(r.shown().size(), 4u);
    EXPECT_EQ(r.unexpected(), 0);
    EXPECT_EQ(r.pending(), 0u);
}

TEST(ScriptedResponderTest, UnscriptedOrImpossibleAnswersCountAsUnexpected)
{
    ScriptedResponder r;
    r.then(Button::Cancel);  // a Yes/No box has no Cancel
    EXPECT_EQ(showMessage(confirm()), Button::No);
    EXPECT_EQ(showMessage(confirm()), Button::No);
    // The Cancel that the box does not offer counts once, and the second call, which finds the
    // script empty, counts again.
    EXPECT_EQ(r.unexpected(), 2);
}

TEST(ScriptedResponderTest, NestedRespondersRestoreThePreviousOne)
{
    ScriptedResponder outer;
    outer.then(Button::Yes);
    {
        // The inner responder must end with this block: only then does the outer one, whose Yes is
        // still unused, answer again.
        ScriptedResponder inner;
        inner.then(Button::No);
        EXPECT_EQ(showMessage(confirm()), Button::No);
    }
    EXPECT_EQ(showMessage(confirm()), Button::Yes);
}

TEST(UnattendedBoxes, GoToTheLogWithTheDefaultButton)
{
    std::vector<std::string> logged;
    setUnattendedLog(
        [&](const MessageRequest& r, Button b) { logged.push_back(r.text + ":" + std::to_string(int(b))); });
    // The tests run on the offscreen platform: nobody can answer there.
    EXPECT_EQ(showMessage(confirm()), Button::No);
    setUnattended(true);
    EXPECT_EQ(showMessage(confirm3()), Button::Cancel);
    // The setting belongs to no object of this test, so it has to be set back by hand or it would
    // carry over to later tests.
    setUnattended(false);
    // An entry is the text and the button's number: No is 7 and Cancel is 2.
    EXPECT_EQ(logged, (std::vector<std::string>{"text:7", "text:2"}));
}

TEST(UnattendedBoxes, NobodyAnswersOffscreenOrUnattended)
{
    EXPECT_TRUE(nobodyCanAnswer());  // the offscreen platform of the tests
    setUnattended(true);
    EXPECT_TRUE(nobodyCanAnswer());
    setUnattended(false);
}

}  // namespace

namespace platform::ui {
namespace {

// The standard buttons of a box read Japanese, as the box's text does.
TEST(JapaneseQtTexts, NameTheStandardButtons)
{
    // An assert, since the button texts below cannot match without the translator.
    ASSERT_TRUE(useJapaneseQtTexts()) << "Qt's Japanese translations (qt6-translations-l10n) are missing";
    EXPECT_TRUE(useJapaneseQtTexts()) << "a second call keeps the one translator";
    QMessageBox box;
    const std::pair<QMessageBox::StandardButton, const char*> expected[] = {
        {QMessageBox::Yes, "はい(&Y)"},
        {QMessageBox::No, "いいえ(&N)"},
        {QMessageBox::Cancel, "キャンセル"},
    };
    for (const auto& [button, text] : expected) EXPECT_EQ(box.addButton(button)->text(), QString(text));
}

}  // namespace
}  // namespace platform::ui
