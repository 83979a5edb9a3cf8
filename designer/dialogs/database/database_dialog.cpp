#include "database_dialog.h"

#include "common/yvlib.h"
#include "designer/settings.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <array>
#include <system_error>

namespace designer::dialogs {

namespace {

namespace ui = platform::ui;
namespace text = platform::text;
using app::Control;
using app::ControlRow;
using labelformat::kLinkCount;

// clang-format off
constexpr ControlRow kDatabaseRows[] = {
    {0, Control::Label, "データベース1", {6, 8, 60, 10}},
    {kIdLinkFirst, Control::Edit, "", {66, 6, 180, 12}},
    {kIdBrowseFirst, Control::Button, "参照...", {250, 5, 40, 14}},
    {kIdOdbcFirst, Control::Button, "ODBC...", {294, 5, 40, 14}},
    {0, Control::Label, "データベース2", {6, 28, 60, 10}},
    {kIdLinkFirst + 1, Control::Edit, "", {66, 26, 180, 12}},
    {kIdBrowseFirst + 1, Control::Button, "参照...", {250, 25, 40, 14}},
    {kIdOdbcFirst + 1, Control::Button, "ODBC...", {294, 25, 40, 14}},
    {0, Control::Label, "データベース3", {6, 48, 60, 10}},
    {kIdLinkFirst + 2, Control::Edit, "", {66, 46, 180, 12}},
    {kIdBrowseFirst + 2, Control::Button, "参照...", {250, 45, 40, 14}},
    {kIdOdbcFirst + 2, Control::Button, "ODBC...", {294, 45, 40, 14}},
};
constexpr ControlRow kSourceRows[] = {
    {0, Control::Label, "データソースを選んでください", {6, 4, 200, 10}},
    {kIdSourceList, Control::Rows, "", {6, 16, 228, 100}},
};
constexpr ControlRow kLoginRows[] = {
    {0, Control::Label, "ユーザー名", {6, 8, 50, 10}},
    {kIdLoginUser, Control::Edit, "", {60, 6, 110, 12}},
    {0, Control::Label, "パスワード", {6, 26, 50, 10}},
    {kIdLoginPassword, Control::Edit, "", {60, 24, 110, 12}},
};
constexpr ControlRow kTableRows[] = {
    {0, Control::Label, "テーブルを選んでください", {6, 4, 200, 10}},
    {kIdTableList, Control::Rows, "", {6, 16, 228, 100}},
    {kIdTableBack, Control::Button, "< 戻る", {6, 122, 44, 14}},
};
// clang-format on
constexpr app::DialogTemplate kDatabaseTemplate{"DIALOG_DATABASE", "データベースリンク", {340, 84}, kDatabaseRows};
constexpr app::DialogTemplate kSourceTemplate{"DIALOG_DATASOURCE", "データソース", {240, 140}, kSourceRows, false};
constexpr app::DialogTemplate kLoginTemplate{"DIALOG_DBSPASS", "データソースへの接続", {176, 64}, kLoginRows, false};
constexpr app::DialogTemplate kTableTemplate{"DIALOG_TABLE", "テーブル", {240, 158}, kTableRows, false};
constexpr int kBackToSources = 2;  // the table list's result for its back button
constexpr int kLoginFieldMost = 20;

// What a link's dialog holds beside its field: the connection's login.
struct Login {
    std::string user, password;  // CP932
};

QListWidget* rows(QDialog& d, int id)
{
    return qobject_cast<QListWidget*>(ui::dialogItem(&d, id));
}

// The lines shown (UTF-8), the first one beginning with preselect chosen.
void fillRows(QListWidget* list, const std::vector<std::string>& lines, const std::string& preselect)
{
    for (const std::string& line : lines) list->addItem(QString::fromStdString(text::utf8(line)));
    if (preselect.empty()) return;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(preselect)) return list->setCurrentRow(static_cast<int>(i));
}

// The selected row's text (CP932); nothing when none is selected.
std::optional<std::string> selectedRow(QDialog& d, int id)
{
    QListWidget* list = rows(d, id);
    if (!list || !list->currentItem() || !list->currentItem()->isSelected()) return std::nullopt;
    return text::cp932(list->currentItem()->text().toStdString());
}

// A typed text as CP932, cut at bytes without splitting a character.
std::string typedCp932(QDialog& d, int id, std::size_t most)
{
    return std::string(text::cutBytes(text::cp932(ui::itemText(&d, id).value_or("")), most));
}

// One conversation with the bridge over a temporary answer file, which it
// deletes whenever it ends.
class Conversation {
public:
    Conversation(QWidget* owner, app::DialogRunner& runner, OdbcBridge& bridge, OdbcTable present, Login login)
        : owner_(owner), runner_(runner), bridge_(bridge), table_(std::move(present)), login_(std::move(login))
    {
    }
    ~Conversation()
    {
        std::error_code ec;
        if (!file_.empty()) std::filesystem::remove(file_, ec);
    }

    // The chosen table and the login it was listed with.
    std::optional<std::pair<OdbcTable, Login>> run()
    {
        char name[1024] = {};
        if (!GetTempFileNameFnPUB(name)) return std::nullopt;
        file_ = name;
        while (true) {
            if (bridge_.run(listSourcesCommand(file_)) == -1) {
                bridge_.showError();
                return std::nullopt;
            }
            if (!chooseSource()) return std::nullopt;
            if (bridge_.run(listTablesCommand(file_, table_.source, login_.user, login_.password)) == -1) {
                bridge_.showError();
                continue;
            }
            const int chosen = chooseTable();
            if (chosen == kBackToSources) continue;
            if (chosen != QDialog::Accepted) return std::nullopt;
            return std::pair{table_, login_};
        }
    }

private:
    bool chooseSource()
    {
        QDialog dialog(owner_);
        app::buildDialog(dialog, kSourceTemplate, [&](int id) {
            if (id == app::kIdCancel) return dialog.reject();
            if (id != app::kIdOk) return;
            const auto line = selectedRow(dialog, kIdSourceList);
            if (!line) return;
            table_.source = sourceOfLine(*line);
            if (askLogin(&dialog)) dialog.accept();
        });
        fillRows(rows(dialog, kIdSourceList), answerLines(file_), table_.source);
        return runner_.exec(dialog) == QDialog::Accepted;
    }

    bool askLogin(QWidget* owner)
    {
        QDialog dialog(owner);
        app::buildDialog(dialog, kLoginTemplate, [&](int id) {
            if (id == app::kIdCancel) return dialog.reject();
            if (id != app::kIdOk) return;
            const Login typed{typedCp932(dialog, kIdLoginUser, kLoginMost),
                              typedCp932(dialog, kIdLoginPassword, kLoginMost)};
            if (bridge_.run(listTablesCommand(file_, table_.source, typed.user, typed.password)) == -1) {
                bridge_.showError();
                ui::dialogItem(&dialog, kIdLoginUser)->setFocus();
                return;
            }
            login_ = typed;
            dialog.accept();
        });
        auto* user = qobject_cast<QLineEdit*>(ui::dialogItem(&dialog, kIdLoginUser));
        auto* password = qobject_cast<QLineEdit*>(ui::dialogItem(&dialog, kIdLoginPassword));
        user->setMaxLength(kLoginFieldMost);
        password->setMaxLength(kLoginFieldMost);
        password->setEchoMode(QLineEdit::Password);
        user->setText(QString::fromStdString(text::utf8(login_.user)));
        password->setText(QString::fromStdString(text::utf8(login_.password)));
        return runner_.exec(dialog) == QDialog::Accepted;
    }

    int chooseTable()
    {
        QDialog dialog(owner_);
        app::buildDialog(dialog, kTableTemplate, [&](int id) {
            if (id == app::kIdCancel) return dialog.reject();
            if (id == kIdTableBack) return dialog.done(kBackToSources);
            if (id != app::kIdOk) return;
            const auto line = selectedRow(dialog, kIdTableList);
            if (!line) return;
            table_.table = *line;
            dialog.accept();
        });
        fillRows(rows(dialog, kIdTableList), answerLines(file_), table_.table);
        return runner_.exec(dialog);
    }

    QWidget* owner_;
    app::DialogRunner& runner_;
    OdbcBridge& bridge_;
    std::string file_;
    OdbcTable table_;
    Login login_;
};

}  // namespace

bool runDatabaseDialog(QWidget* owner, app::DialogRunner& runner, labelformat::FormatMessages& messages,
                       labelformat::FmtHeader& header, OdbcBridge& bridge)
{
    std::array<Login, kLinkCount> logins;
    QDialog dialog(owner);
    app::buildDialog(dialog, kDatabaseTemplate, [&](int id) {
        if (id == app::kIdCancel) return dialog.reject();
        if (id == app::kIdHelp) return runner.showHelp(readSystemSettings().helpFile, kDatabaseHelpContext);
        if (id == app::kIdOk) {
            for (std::size_t i = 0; i < kLinkCount; ++i) {
                const labelformat::DatabaseLink link{
                    typedCp932(dialog, kIdLinkFirst + static_cast<int>(i), kLinkTextMost), logins[i].user,
                    logins[i].password};
                labelformat::encodeLink(link, header.links[i]);
            }
            return dialog.accept();
        }
        if (id >= kIdBrowseFirst && id < kIdBrowseFirst + static_cast<int>(kLinkCount)) {
            const std::string chosen = runner.askOpenFile(&dialog, text::utf8(messages.text(38012)));
            if (!chosen.empty()) ui::setItemText(&dialog, kIdLinkFirst + (id - kIdBrowseFirst), chosen);
            return;
        }
        if (id >= kIdOdbcFirst && id < kIdOdbcFirst + static_cast<int>(kLinkCount)) {
            const std::size_t i = static_cast<std::size_t>(id - kIdOdbcFirst);
            const int field = kIdLinkFirst + static_cast<int>(i);
            const OdbcTable present = parseOdbcLink(typedCp932(dialog, field, kLinkTextMost)).value_or(OdbcTable{});
            Conversation talk(&dialog, runner, bridge, present, logins[i]);
            if (const auto chosen = talk.run()) {
                ui::setItemText(&dialog, field, text::utf8(odbcLinkText(chosen->first)));
                logins[i] = chosen->second;
            }
            dialog.activateWindow();
        }
    });
    for (std::size_t i = 0; i < kLinkCount; ++i) {
        const labelformat::DatabaseLink link = labelformat::decodeLink(header.links[i]);
        auto* field = qobject_cast<QLineEdit*>(ui::dialogItem(&dialog, kIdLinkFirst + static_cast<int>(i)));
        field->setText(QString::fromStdString(text::utf8(link.text)));
        // The login travels with the link; the dialog takes what fits again.
        logins[i] = {std::string(text::cutBytes(link.user, kLoginMost)),
                     std::string(text::cutBytes(link.password, kLoginMost))};
    }
    return runner.exec(dialog) == QDialog::Accepted;
}

}  // namespace designer::dialogs
