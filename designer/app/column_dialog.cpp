/*
 * Lets the user pick a column of a database link or table file and hands back its name, width and
 * character type. Both entry points end in runColumnDialogOn; the one that works by input mode
 * first gets its link from linkOfMode, which may ask for a table file and write it into the
 * document header. The caller's choice is filled in after OK and left alone on cancel or failure.
 * Listing lines, names and paths are CP932 and become UTF-8 just for the widgets.
 */
#include "column_dialog.h"

#include "common/yvlib.h"
#include "designer/column_list.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "string_dialog.h"

#include <QListWidget>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgNoLink = 50001, kMsgLinkMissing = 40156, kTextTableFilter = 38005;
constexpr int kYes = 6;

constexpr ControlRow kColumnRows[] = {
    {kIdColumnRows, Control::Rows, "", {6, 6, 200, 110}},
    {0, Control::Label, "項目名", {6, 122, 40, 10}},
    {kIdColumnName, Control::Edit, "", {50, 120, 156, 12}},
};
constexpr DialogTemplate kColumnTemplate{"DIALOG_DATANAME", "項目名", {212, 156}, kColumnRows};

std::string catalogueText(std::uint16_t number)
{
    char text[512] = {};
    LoadStringFnI(number, text, sizeof text);
    return platform::text::utf8(text);
}

// The mode's link, or one the user picks for it; none when there is none.
std::optional<labelformat::DatabaseLink> linkOfMode(QWidget* owner, DialogRunner& runner, const Workspace& w,
                                                    labelformat::FormatMessages& messages, int mode)
{
    // Modes count from 1 while the links array counts from 0, so mode 3 reads links[2]. A mode
    // outside 1 to 3 ends without a message.
    if (mode < 1 || mode > 3) return std::nullopt;
    auto& field = w.doc.header().links[mode - 1];
    labelformat::DatabaseLink link = labelformat::decodeLink(field);
    if (!link.text.empty()) return link;
    if (messages.confirm(kMsgNoLink, {}, 0) != kYes) return std::nullopt;
    const std::string chosen = runner.askOpenFile(owner, catalogueText(kTextTableFilter));
    if (chosen.empty()) return std::nullopt;
    link = {platform::text::cp932(chosen), {}, {}};
    if (!labelformat::encodeLink(link, field)) return std::nullopt;
    // The field refers into the document header, so the link is already stored here, before the
    // column list opens; cancelling that list does not take it back. A path that encodeLink
    // refuses returns above and leaves the document unmarked.
    w.doc.SetChangedFnV(true);
    return link;
}

// The column list of a link, the parameter chosen first.
bool runColumnDialogOn(QWidget* owner, DialogRunner& runner, labelformat::FormatMessages& messages,
                       const labelformat::DatabaseLink& link, const std::string& parameter, bool followLinks,
                       ColumnChoice& choice)
{
    const ColumnListing listing = GetColumnListFnSW(link, followLinks);
    if (listing.failed) {
        // A message number of 0 means that the reason comes as text from the bridge, which is then
        // shown as it stands.
        if (listing.message != 0) {
            messages.error(listing.message, listing.messageExtra);
        } else {
            ui::MessageRequest r;
            r.title = "YvFmt";
            r.text = listing.bridgeError;
            r.icon = ui::Icon::Critical;
            ui::showMessage(r);
        }
        return false;
    }

    QDialog dialog(owner);
    ColumnLine chosen;
    bool selected = false;
    // The handler below captures this pointer by reference; it stays null until the dialog is
    // built, and a call before that counts as no row.
    auto* rows = static_cast<QListWidget*>(nullptr);
    buildDialog(dialog, kColumnTemplate, [&](int id) {
        if (id == kIdColumnRows) {
            const int row = rows ? rows->currentRow() : -1;
            if (row < 0) return;
            chosen = parseColumnLine(listing.lines[static_cast<std::size_t>(row)]);
            selected = true;
            ui::setItemText(&dialog, kIdColumnName, platform::text::utf8(chosen.name));
            if (chosen.unknownLink) messages.error(kMsgLinkMissing);
            return;
        }
        if (id == kIdCancel) return dialog.reject();
        if (id == kIdOk) return dialog.accept();
    });
    rows = qobject_cast<QListWidget*>(ui::dialogItem(&dialog, kIdColumnRows));
    int preselected = -1;
    {
        // Without the blocker, preselecting a row would run the handler, which overwrites the name
        // field and may raise the missing link message before the dialog is even shown.
        const QSignalBlocker quiet(rows);
        for (std::size_t i = 0; i < listing.lines.size(); ++i) {
            rows->addItem(QString::fromStdString(platform::text::utf8(listing.lines[i])));
            // The " [" after the name makes the whole name count: "ABC" matches "ABC [" but not
            // "ABCD [". The first match wins.
            if (preselected < 0 && !parameter.empty() && listing.lines[i].rfind(parameter + " [", 0) == 0)
                preselected = static_cast<int>(i);
        }
        if (preselected >= 0) rows->setCurrentRow(preselected);
    }
    // The handler was kept quiet, so the preselected line is parsed here; OK without a click then
    // still returns its width and type.
    if (preselected >= 0) {
        chosen = parseColumnLine(listing.lines[static_cast<std::size_t>(preselected)]);
        selected = true;
    }
    ui::setItemText(&dialog, kIdColumnName, platform::text::utf8(parameter));
    if (runner.exec(dialog) != QDialog::Accepted) return false;
    // The name comes from the edit field, which accepts typing, while width and type come from the
    // line last chosen, or are 0 if there was none.
    choice.name = cutCp932(platform::text::cp932(ui::itemText(&dialog, kIdColumnName).value_or("")), 30);
    choice.width = selected ? chosen.width : 0;
    choice.charType = selected ? chosen.charType : 0;
    return true;
}

}  // namespace

bool runColumnDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, labelformat::FormatMessages& messages,
                     int mode, const std::string& parameter, bool followLinks, ColumnChoice& choice)
{
    const std::optional<labelformat::DatabaseLink> link = linkOfMode(owner, runner, w, messages, mode);
    return link && runColumnDialogOn(owner, runner, messages, *link, parameter, followLinks, choice);
}

bool runTableColumnDialog(QWidget* owner, DialogRunner& runner, labelformat::FormatMessages& messages,
                          const std::string& tablePath, const std::string& parameter, ColumnChoice& choice)
{
    return runColumnDialogOn(owner, runner, messages, labelformat::DatabaseLink{tablePath, {}, {}}, parameter, false,
                             choice);
}

}  // namespace designer::app
