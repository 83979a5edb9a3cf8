/*
 * Checks how the library composes its messages and which box it asks for, whether the text comes
 * from a message number, a system error or a confirmation. The ScriptedResponder gives the answers
 * queued with then() in order and keeps each box for inspection. Texts loaded into a caller's
 * buffer are CP932 bytes while the text of a box is UTF-8, so the two are compared differently.
 * Some calls also leave values in the settings file behind ini(), which is read back here.
 */
#include "platform/ini.h"
#include "platform/ui/message.h"
#include "support.h"

#include <QWidget>
#include <cerrno>
#include <cstring>

using platform::ui::Button;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::ScriptedResponder;

namespace {

class Messages : public yvtest::SettingsFixture {
protected:
    ScriptedResponder boxes;
};

TEST_F(Messages, NumberedTextsInTheSystemCodePage)
{
    char buffer[128];
    // The result is the length in bytes without the terminating zero, not a count of characters.
    int n = LoadStringFnI(40015, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)),
              yvtest::iconvProgram("UTF-8", "CP932", "ファイルの読み込みに失敗しました。"));
    // An unknown number gives length 0 and still terminates the buffer, so it can be used as an
    // empty text.
    EXPECT_EQ(LoadStringFnI(12345, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Cut without splitting a double-byte character: 5 bytes hold two.
    EXPECT_EQ(LoadStringFnI(40015, buffer, 6), 4);
    // This function takes no size, so the caller must supply a buffer large enough for the text.
    // It returns that same buffer.
    EXPECT_EQ(GetErrorMessageFnPUB(40016, buffer), buffer);
    EXPECT_NE(GetLibHandleFnH(0), nullptr);
}

TEST_F(Messages, NumericExtraGoesOnItsOwnLineCountedFromOne)
{
    boxes.then(Button::Ok);
    // The extra 4 appears as detail code 5, so callers pass a code counted from zero. The result 1
    // stands for the Ok answer.
    EXPECT_EQ(ErrorMessageBFnV(nullptr, 40015, 4), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "ファイルの読み込みに失敗しました。\n(詳細コード 5)");
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Critical);
    EXPECT_EQ(boxes.shown()[0].buttons, Buttons::Ok);
}

TEST_F(Messages, TextExtraAndNumberZero)
{
    ErrorMessageBFnV(nullptr, 40044, YvText("/tmp/MQL1.tmp"));
    ErrorMessageNFnV(nullptr, 0, YvText("only this"));
    // Number 0 has no text. The N function shows the extra alone, while this one still puts the
    // line break in front of it.
    ErrorMessageBFnV(nullptr, 0, YvText("after an empty text"));
    // An extra of 0 counts as none: no detail line is added, where the value 4 in the test above
    // gives one.
    ErrorMessageBFnV(nullptr, 12345, 0);
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[0].text, "一時ファイルを作成できませんでした。\n/tmp/MQL1.tmp");
    EXPECT_EQ(boxes.shown()[1].text, "only this");
    EXPECT_EQ(boxes.shown()[2].text, "\nafter an empty text");
    // A number without a text still shows its box, naming the number.
    EXPECT_EQ(boxes.shown()[3].text, "エラーが発生しました。(メッセージ番号 12345)");
}

TEST_F(Messages, EscapedTextAsksAndLeavesTheAnswerInTheText)
{
    // A first byte of 0x1B turns the box into an Ok/Cancel question and is not shown. The answer
    // is written over that byte, so the text must be a writable array and never a string literal.
    char extra[] =
        "\x1B"
        "Overwrite?";
    boxes.then(Button::Cancel);
    EXPECT_EQ(ErrorMessageBFnV(nullptr, 40016, YvText(extra)), 0);
    // Cancel leaves 0 in the first byte, so the text now reads as an empty string; Ok leaves 1, as
    // the second half shows.
    EXPECT_EQ(extra[0], 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(boxes.shown()[0].text, "ファイルの書き込みに失敗しました。\nOverwrite?");
    char again[] =
        "\x1B"
        "x";
    boxes.then(Button::Ok);
    EXPECT_EQ(ErrorMessageBFnV(nullptr, 40016, YvText(again)), 1);
    EXPECT_EQ(again[0], 1);
}

TEST_F(Messages, ComposedTextIsCutAt339Bytes)
{
    std::string longText(1000, 'a');
    ErrorMessageNFnV(nullptr, 0, YvText(longText.c_str()));
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Number 0 and the N function add nothing of their own, so all 339 bytes come from the 1000
    // passed in.
    EXPECT_EQ(boxes.shown()[0].text.size(), 339u);
}

TEST_F(Messages, ErrorsLeaveTheCompositionMarkForThePrintEngine)
{
    // Starting from "0" makes sure that the number read back was written by the call below.
    platform::ini::writeString(ini(), "BackPrinting", "Error", "0");
    ErrorMessageBFnV(nullptr, 40003, 0);
    EXPECT_EQ(platform::ini::readInt(ini(), "BackPrinting", "Error", 0), 40003);
    SetDezMessageFnV("2", "Head open");
    EXPECT_EQ(platform::ini::readString(ini(), "BackPrinting", "Message"), "Head open");
}

TEST_F(Messages, SystemTextsWithoutTrailingLineEnds)
{
    ShowLastErrorBFnV(nullptr, ENOENT, "/x/label.fmt");
    // A null detail leaves out the second line together with its line break.
    ShowLastErrorNFnV(nullptr, EACCES, nullptr);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, std::string(std::strerror(ENOENT)) + "\n/x/label.fmt");
    EXPECT_EQ(boxes.shown()[1].text, std::strerror(EACCES));
    char buffer[96];
    EXPECT_STREQ(GetLastErrorFnPUB(ENOENT, buffer), std::strerror(ENOENT));
}

TEST_F(Messages, ConfirmationStyles)
{
    // The answers are used up in this order, one for each call below.
    boxes.then(Button::No).then(Button::Cancel).then(Button::Ok);
    // The last argument picks the buttons: 0 gives Yes/No, 1 gives Yes/No/Cancel and 5 a plain Ok
    // with the information icon. The results are the button codes known from Windows: 7 for No, 2
    // for Cancel, 1 for Ok.
    EXPECT_EQ(ConfirmMessageFnSW(nullptr, 50051, nullptr, 0), 7);
    EXPECT_EQ(ConfirmMessageFnSW(nullptr, 50036, "port 1", 1), 2);
    EXPECT_EQ(ConfirmMessageFnSW(nullptr, 50036, nullptr, 5), 1);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].title, "確認");
    EXPECT_EQ(boxes.shown()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Question);
    EXPECT_EQ(boxes.shown()[1].buttons, Buttons::YesNoCancel);
    // A confirmation sets its extra text off with an empty line, where an error box uses a single
    // line break.
    EXPECT_EQ(boxes.shown()[1].text, "ポートの設定を工場出荷時の値に戻します。よろしいですか？\n\nport 1");
    EXPECT_EQ(boxes.shown()[2].buttons, Buttons::Ok);
    EXPECT_EQ(boxes.shown()[2].icon, Icon::Information);
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_F(Messages, ErrorModeIsKeptForTheCallers)
{
    EXPECT_EQ(GetErrorModeFnBL(), 0);
    SetErrorModeFnV(1);
    EXPECT_EQ(GetErrorModeFnBL(), 1);
    // The mode persists between calls, and this test expects to find 0 at its start, so it is put
    // back.
    SetErrorModeFnV(0);
    ErrorMessageBFnV(nullptr, 40003, 0);
    EXPECT_EQ(boxes.shown().size(), 1u);  // the library's own boxes do not consult it
}

TEST_F(Messages, WindowTitles)
{
    QWidget w;
    UpdateWindowTitleFnV(&w, 30060, "label.fmt");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Marquill ラベル発行システム - [label.fmt]"));
    // An empty name drops the dash and the brackets as well, leaving the bare title.
    UpdateWindowTitleFnV(&w, 30060, "");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Marquill ラベル発行システム"));
}

}  // namespace
