// The help button every object dialog shares: the help file the settings
// name when it is pressed, at the dialog's own topic.
#include "barcode_dialog.h"
#include "dialog_script.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>

namespace designer::testing {
namespace {

struct HelpCase {
    const char* name;
    int command;  // the new object's
    const char* dialog;
    int context;
};
WMS_CASE_PRINTS_NAME(HelpCase)

class DialogHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(DialogHelp, OpensTheSettingsHelpFileAtTheDialogsTopic)
{
    const HelpCase& c = GetParam();
    ObjectDialogEnv env;
    // Read when the button is pressed, not when the designer started.
    platform::testing::writeFile(env.dir / "MARQUILL.INI",
                                 "[MRU Font List]\nFont1=IPAGothic\n[Help Path]\nFmtHelp=/opt/help/FMT.HLP\n");
    env.runner.scripts[c.dialog] = {{{Act::Press, app::kIdHelp}, {Act::Press, app::kIdCancel}}};
    env.frame.FmtCommandFnV(c.command);
    EXPECT_EQ(env.doc().count(), 0u);
    ASSERT_EQ(env.runner.helps.size(), 1u);
    EXPECT_EQ(env.runner.helps[0].first, "/opt/help/FMT.HLP");
    EXPECT_EQ(env.runner.helps[0].second, c.context);
}

INSTANTIATE_TEST_SUITE_P(
    ObjectDialogs, DialogHelp,
    ::testing::Values(
        HelpCase{"String", 2451, "DIALOG_STRING", 301}, HelpCase{"Barcode", 2452, "DIALOG_BARCODE", 302},
        HelpCase{"Date", 2454, "DIALOG_DATE", 304}, HelpCase{"Period", 2455, "DIALOG_PERIOD", 305},
        HelpCase{"Image", 2456, "DIALOG_IMAGE", 306}, HelpCase{"QrCode", 2470, "DIALOG_QRCODE", 320},
        HelpCase{"Pdf417", 2471, "DIALOG_PDFCODE", 322}, HelpCase{"DataMatrix", 2476, "DIALOG_DATAMATRIX", 326},
        HelpCase{"ItemJump", 2472, "DIALOG_ITEMJUMP", 325}, HelpCase{"CondRefer", 2475, "DIALOG_CONDREFER", 833},
        HelpCase{"Function", 2466, "DIALOG_FUNCTION", 316}, HelpCase{"History", 2464, "DIALOG_HISTORY", 314},
        HelpCase{"Lookup", 2463, "DIALOG_CALLOUT", 313}, HelpCase{"Scale", 2469, "DIALOG_SCALE", 321}),
    platform::testing::CaseName());

// A kind without a dialog says so in the interface's language, naming the
// dialog, or the kind when it has none, and that the object stays.
TEST(NoDialog, SaysWhichAndThatTheObjectStays)
{
    ASSERT_EQ(interfaceLanguage(), 1041);
    ObjectDialogEnv env;
    platform::ui::ScriptedResponder boxes;
    boxes.then(platform::ui::Button::Ok).then(platform::ui::Button::Ok);
    EditSession session;
    EXPECT_EQ(env.dialogs.run(EditKind{.kind = 30, .dialog = "DIALOG_UNKNOWN"}, session), DialogResult::NoDialog);
    EXPECT_EQ(env.dialogs.run(EditKind{.kind = 23, .dialog = nullptr}, session), DialogResult::NoDialog);
    EXPECT_EQ(env.dialogs.missing(), (std::vector<std::string>{"DIALOG_UNKNOWN", ""}));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text,
              "このオブジェクトの設定画面はありません (DIALOG_UNKNOWN)。オブジェクトはそのまま残ります。"
              "移動と削除はキャンバスでできます。");
    EXPECT_NE(boxes.shown()[1].text.find("(kind 23)"), std::string::npos) << boxes.shown()[1].text;
}

// Every kind the palette makes opens its dialog.
TEST(NoDialog, EveryNewObjectOpensItsDialog)
{
    ObjectDialogEnv env;
    for (int command = 2451; command <= 2478; ++command) {
        if (command == 2473) continue;  // kind 23 is not used
        env.frame.FmtCommandFnV(command);
    }
    env.frame.FmtCommandFnV(2481);
    EXPECT_EQ(env.dialogs.missing(), std::vector<std::string>{});
    EXPECT_GT(env.runner.run.size(), 20u);
}

// The shared buttons whole inside the dialog, in every layout its lists
// choose (a barcode type without DataBar cuts the dialog short), in both
// interface languages. Each list is walked entry by entry before the
// dialog is cancelled.
TEST(SharedButtons, EveryObjectDialogShowsThemWholeInEveryLayout)
{
    for (const std::int32_t language : {app::kLanguageJapanese, std::int32_t{1033}}) {
        ObjectDialogEnv env;
        env.dialogs.setLanguage(language);
        int depth = 0, layouts = 0;
        std::vector<std::string> cut;
        auto look = [&](QDialog& d, const QString& layout) {
            ++layouts;
            for (int id : {app::kIdOk, app::kIdCancel, app::kIdHelp}) {
                QWidget* button = ui::dialogItem(&d, id);
                if (!button && id == app::kIdHelp) continue;
                if (!button || !button->isVisibleTo(&d) || !d.rect().contains(button->geometry()))
                    cut.push_back(d.objectName().toStdString() + " " + layout.toStdString() + " button " +
                                  std::to_string(id));
            }
        };
        env.runner.shown = [&](QDialog& d) {
            look(d, "as opened");
            if (depth++ > 0) return --depth, void();
            for (QComboBox* list : d.findChildren<QComboBox*>()) {
                if (!list->isVisibleTo(&d) || !list->isEnabled()) continue;
                const int kept = list->currentIndex();
                for (int i = 0; i < list->count(); ++i) {
                    list->setCurrentIndex(i);
                    look(d, list->itemText(i));
                }
                list->setCurrentIndex(kept);
            }
            --depth;
        };
        for (int command = 2451; command <= 2478; ++command) {
            if (command == 2473) continue;  // kind 23 is not used
            env.frame.FmtCommandFnV(command);
        }
        EXPECT_EQ(cut, std::vector<std::string>{}) << "language " << language;
        EXPECT_GT(layouts, 100);
    }
}

// No object dialog captions a choice with a bare number ("モード 0"): each
// says what it does.
TEST(ObjectDialogCaptions, NoneIsANumberedPlaceholder)
{
    ObjectDialogEnv env;
    std::vector<std::string> numbered;
    const QRegularExpression placeholder("^(モード|Mode|No\\.) ?[0-9]+$");
    env.runner.shown = [&](QDialog& d) {
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (placeholder.match(b->text()).hasMatch())
                numbered.push_back(d.objectName().toStdString() + " " + b->text().toStdString());
        for (QLabel* l : d.findChildren<QLabel*>())
            if (placeholder.match(l->text()).hasMatch())
                numbered.push_back(d.objectName().toStdString() + " " + l->text().toStdString());
    };
    for (int command = 2451; command <= 2478; ++command) {
        if (command == 2473) continue;  // kind 23 is not used
        env.frame.FmtCommandFnV(command);
    }
    env.frame.FmtCommandFnV(2481);
    EXPECT_EQ(numbered, std::vector<std::string>{});
    EXPECT_NE(std::find(env.runner.run.begin(), env.runner.run.end(), "DIALOG_INSERTLABEL"), env.runner.run.end());
}

}  // namespace
}  // namespace designer::testing