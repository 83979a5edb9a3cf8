/*
 * Checks three helpers without a person at the screen. prompt() takes its answers from the
 * innermost living ScriptedPrompts and counts as cancelled where there is none. The wait window is
 * opened, read and closed, and dialog controls are found by a numeric id so that their texts can
 * be read and written whatever the widget type.
 */
#include "platform/ui/prompt.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "platform/ui/wait_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace platform::ui;

namespace {

TEST(Prompt, ScriptAnswersInOrderAndRecordsWhatWasAsked)
{
    ScriptedPrompts prompts;
    prompts.then(std::string("731")).then(std::nullopt);
    PromptRequest r{PromptKind::Password, "Password", "Access code", {}, {}, nullptr};
    EXPECT_EQ(prompt(r), std::optional<std::string>("731"));
    // The scripted nullopt is a planned cancel, so it leaves unexpected() at 0.
    r.kind = PromptKind::OpenFile;
    r.filter = "Formats (*.fmt)";
    EXPECT_EQ(prompt(r), std::nullopt);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].filter, "Formats (*.fmt)");
    EXPECT_EQ(prompts.unexpected(), 0);
    // The caller sees the same nullopt as for a planned cancel; just the unexpected() count tells
    // the two apart.
    EXPECT_EQ(prompt(r), std::nullopt);  // beyond the script
    EXPECT_EQ(prompts.unexpected(), 1);
}

TEST(Prompt, NobodyToAskMeansCancelled)
{
    // The tests run on the offscreen platform, where no person answers.
    PromptRequest r{PromptKind::Folder, "Folder", "", {}, "/tmp", nullptr};
    EXPECT_EQ(prompt(r), std::nullopt);
}

TEST(Prompt, ResponderIsRestoredWhenTheScriptGoes)
{
    ScriptedPrompts outer;
    outer.then(std::string("outer"));
    {
        ScriptedPrompts inner;
        inner.then(std::string("inner"));
        // An empty request will do, as the answer comes from the script and not from what is
        // asked.
        EXPECT_EQ(prompt({}), std::optional<std::string>("inner"));
    }
    EXPECT_EQ(prompt({}), std::optional<std::string>("outer"));
}

TEST(WaitWindow, ShowsItsTextUntilClosed)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    QWidget* w = openWaitWindow(&parent, "印刷中です");
    // openWaitWindow returns null where there is no QApplication, and the lines below use the
    // pointer.
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(waitWindowText(w), "印刷中です");
    closeWaitWindow(w);
    // Null is accepted here and by waitWindowText, so a caller can pass on what openWaitWindow
    // returned without a check.
    closeWaitWindow(nullptr);
    EXPECT_EQ(waitWindowText(nullptr), "");
}

TEST(DialogItems, FindControlsByIdAndReadAndWriteTheirTexts)
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* label = new QLabel(&dialog);
    auto* combo = new QComboBox(&dialog);
    auto* spin = new QSpinBox(&dialog);
    // The box has no items, so it can hold "abc" only while it is editable.
    combo->setEditable(true);
    setControlId(edit, 6101);
    setControlId(label, 1000);
    setControlId(combo, 1001);
    setControlId(spin, 1002);
    EXPECT_EQ(dialogItem(&dialog, 6101), edit);
    EXPECT_EQ(dialogItem(&dialog, 9999), nullptr);
    EXPECT_TRUE(setItemText(&dialog, 6101, "12.5"));
    EXPECT_EQ(itemText(&dialog, 6101), std::optional<std::string>("12.5"));
    EXPECT_TRUE(setItemText(&dialog, 1000, "状態"));
    EXPECT_EQ(label->text(), QStringLiteral("状態"));
    EXPECT_TRUE(setItemText(&dialog, 1001, "abc"));
    EXPECT_EQ(itemText(&dialog, 1001), std::optional<std::string>("abc"));
    // The text has to become the spin box's number; 42 lies within Qt's default range of 0 to 99.
    EXPECT_TRUE(setItemText(&dialog, 1002, "42"));
    EXPECT_EQ(spin->value(), 42);
    // An unknown id gives false or nullopt, which keeps it apart from a control whose text is
    // empty.
    EXPECT_FALSE(setItemText(&dialog, 9999, "x"));
    EXPECT_EQ(itemText(&dialog, 9999), std::nullopt);
}

}  // namespace
