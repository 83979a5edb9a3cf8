// The serial-port and separator dialogs on the offscreen platform: the
// word OK rebuilds from the buttons (COM4 offered, as the engine opens it),
// the words shown again when they open.
#include "split_dialogs.h"
#include "designer/serial_port.h"
#include "dialog_script.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using app::kIdOk;

// A radio button's id follows from its field and its choice: each field's buttons begin one stride
// after those of the field before.
Step press(int field, int choice)
{
    return {Act::Press, app::kIdPortFirst + app::kPortFieldStride * field + choice};
}

TEST(ComConfigDialog, SplitCellWordFromTheButtons)
{
    ScriptedRunner runner;
    runner.scripts["DIALOG_COM_CONFIG"] = {
        {press(0, 3), press(1, 3), press(2, 1), press(3, 2), press(4, 2), {Act::Press, kIdOk}}};
    std::uint16_t word = 0xFFFF;  // bits no field holds go
    ASSERT_TRUE(app::runComConfigDialog(nullptr, runner, word, PortLayout::SplitCell));
    // The fields lie at bits 0, 2, 4, 5 and 7: 3 + 12 + 16 + 64 + 256 = 351. The starting word had
    // all bits set, so a field merged into the old word instead of replacing it would show here.
    EXPECT_EQ(word, 3 | 3 << 2 | 1 << 4 | 2 << 5 | 2 << 7);
    std::array<int, kPortFields> shown{};
    // For the second opening the checked button of each field is collected, which must give back
    // the choices pressed the first time.
    runner.shown = [&](QDialog& d) {
        for (int f = 0; f < static_cast<int>(kPortFields); ++f)
            for (int c = 0; c < 4; ++c)
                if (ui::itemChecked(&d, app::kIdPortFirst + app::kPortFieldStride * f + c).value_or(false))
                    shown[static_cast<std::size_t>(f)] = c;
    };
    const std::uint16_t kept = word;
    // No script is left for this opening, so the dialog is not accepted; the word must then come
    // back untouched.
    EXPECT_FALSE(app::runComConfigDialog(nullptr, runner, word, PortLayout::SplitCell));
    EXPECT_EQ(word, kept);
    EXPECT_EQ(shown, (std::array<int, kPortFields>{3, 3, 1, 2, 2}));
    EXPECT_EQ(portChoices(kept, PortLayout::SplitCell), shown);
    // The scale packs the same five choices differently: the fourth field starts at bit 6 instead
    // of 5, so the word is 1 + 64 = 65.
    EXPECT_EQ(portWord({1, 0, 0, 1, 0}, PortLayout::Scale), 1 | 1 << 6);
}

// Both words are built as choice * 256 + character: 6 with hex 1F gives 0x061F, and 4 with '#'
// (0x23) gives 0x0423.
TEST(SplitDelimiterDialog, HexSeparatorAndTypedQuote)
{
    ScriptedRunner runner;
    runner.scripts["DIALOG_SPLIT_DELIMITER"] = {{{Act::Press, app::kIdSplitSeparatorFirst + 6},
                                                 {Act::Text, app::kIdSplitSeparatorHex, "1F"},
                                                 {Act::Press, app::kIdSplitQuoteFirst + 4},
                                                 {Act::Text, app::kIdSplitQuoteChar, "#"},
                                                 {Act::Press, kIdOk}}};
    std::uint16_t separator = 0x0109, quote = 0x0022;
    ASSERT_TRUE(app::runSplitDelimiterDialog(nullptr, runner, separator, quote));
    EXPECT_EQ(separator, 0x061F);
    EXPECT_EQ(quote, 0x0423);
    std::string hex;
    runner.shown = [&](QDialog& d) { hex = ui::itemText(&d, app::kIdSplitSeparatorHex).value_or(""); };
    // Opened again and not accepted: the hex field must show the stored byte as typed, and the
    // separator must stay as it was.
    EXPECT_FALSE(app::runSplitDelimiterDialog(nullptr, runner, separator, quote));
    EXPECT_EQ(hex, "1F");
    EXPECT_EQ(separator, 0x061F);
}

}  // namespace
}  // namespace designer::testing
