// The colour buttons of the font and shape dialogs: for colour output the
// colour choice, preset to the object's colour, sets it; for monochrome
// output the colour toggles between black and white.
#include "designer/shapes.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "font_dialog.h"
#include "shape_dialogs.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

namespace lf = labelformat;

TEST(ColourButtons, ShapeColourChosenOrToggled)
{
    // Both passes start with a fresh environment, so the colour set in one cannot reach the other.
    for (const bool colourOutput : {false, true}) {
        ObjectDialogEnv env;
        env.open(textsOfLengths({3}));
        env.frame.workspace().colourOutput = colourOutput;
        std::vector<std::uint32_t> presets;
        // Recording each preset shows both that the picker was asked and which colour it was
        // opened with.
        env.dialogs.setColourPicker([&](QWidget*, std::uint32_t preset) -> std::optional<std::uint32_t> {
            presets.push_back(preset);
            return 0x00FF00;
        });
        env.runner.scripts["DIALOG_BOX"] = {{press(app::kIdShapeColour), kOkStep}};
        // The command is 2450 plus the kind of the new object, so the box kind opens DIALOG_BOX
        // and OK adds the box behind the one text, as record 1.
        env.frame.FmtCommandFnV(2450 + lf::kKindBox);
        ASSERT_EQ(env.doc().count(), 2u) << colourOutput;
        const std::uint32_t colour = decodeShape(env.record(1)).colour;
        if (colourOutput) {
            // Exactly one call, preset to 0: a new box starts black.
            EXPECT_EQ(presets, std::vector<std::uint32_t>{0});
            EXPECT_EQ(colour, 0x00FF00u);
        } else {
            EXPECT_TRUE(presets.empty()) << "no dialog for monochrome output";
            // One press turns the black of the new box, 0, into white, 0xFFFFFF.
            EXPECT_EQ(colour, 0xFFFFFFu);
        }
        EXPECT_TRUE(env.dialogs.missing().empty());
    }
}

TEST(ColourButtons, FontDialogSetsTheTextColour)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({3}));
    env.frame.workspace().colourOutput = true;
    env.dialogs.setColourPicker([](QWidget*, std::uint32_t) -> std::optional<std::uint32_t> { return 0x123456; });
    EditSession s;
    s.kind = lf::kKindText;
    // The dialog edits the session's working copy, so the colour is read back from there and not
    // from the document.
    s.working = env.frame.edit().workingCopy(lf::kKindText);
    env.runner.scripts["DIALOG_FONT"] = {{press(app::kIdFontColourButton), kOkStep}};
    ASSERT_TRUE(env.dialogs.font(nullptr, s));
    EXPECT_EQ(textU32(s.working, kTextColour), 0x123456u);
    EXPECT_TRUE(env.dialogs.missing().empty());
}

}  // namespace
}  // namespace designer::testing
