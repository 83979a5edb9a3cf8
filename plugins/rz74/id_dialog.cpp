#include "id_dialog.h"

#include "boxes.h"
#include "build.h"
#include "texts.h"

#include "common/yvlib.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace rz74 {
namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

IdDialog::IdDialog(QWidget* owner, const char* templateName, const std::string& caption)
    : QDialog(owner), grid_(new QGridLayout(this)), template_(templateName)
{
    setObjectName(templateName);
    setWindowTitle(q(caption));
    setModal(true);
}

void IdDialog::edit(int id, const std::string& label, const std::string& value)
{
    auto* e = new QLineEdit(q(value), this);
    platform::ui::setControlId(e, id);
    grid_->addWidget(new QLabel(q(label), this), row_, 0);
    grid_->addWidget(e, row_++, 1);
}

void IdDialog::check(int id, const std::string& label, bool on)
{
    auto* c = new QCheckBox(q(label), this);
    c->setChecked(on);
    platform::ui::setControlId(c, id);
    grid_->addWidget(c, row_++, 0, 1, 2);
}

void IdDialog::radio(int id, const std::string& label, bool on)
{
    auto* r = new QRadioButton(q(label), this);
    r->setAutoExclusive(false);
    r->setChecked(on);
    platform::ui::setControlId(r, id);
    grid_->addWidget(r, row_++, 0, 1, 2);
}

void IdDialog::show(int id, const std::string& label, const std::string& value)
{
    auto* l = new QLabel(q(value), this);
    platform::ui::setControlId(l, id);
    grid_->addWidget(new QLabel(q(label), this), row_, 0);
    grid_->addWidget(l, row_++, 1);
}

void IdDialog::choice(int id, const std::string& label, const std::vector<std::string>& entries, int selected)
{
    auto* c = new QComboBox(this);
    for (const std::string& e : entries) c->addItem(q(e));
    c->setCurrentIndex(selected);
    platform::ui::setControlId(c, id);
    grid_->addWidget(new QLabel(q(label), this), row_, 0);
    grid_->addWidget(c, row_++, 1);
}

void IdDialog::button(int id, const std::string& text, std::function<void()> handler)
{
    auto* b = new QPushButton(q(text), this);
    b->setAutoDefault(false);
    platform::ui::setControlId(b, id);
    grid_->addWidget(b, row_++, 0, 1, 2);
    if (handler) {
        connect(b, &QPushButton::clicked, this, [handler] { handler(); });
    } else if (id == 1) {
        connect(b, &QPushButton::clicked, this, &QDialog::accept);
    } else if (id == 2) {
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    }
}

std::string IdDialog::text(int id) const
{
    return platform::ui::itemText(const_cast<IdDialog*>(this), id).value_or("");
}

void IdDialog::setText(int id, const std::string& utf8)
{
    platform::ui::setItemText(this, id, utf8);
}

std::optional<long> IdDialog::number(int id) const
{
    const std::string t = text(id);
    if (t.empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        const long v = std::stol(t, &used);
        if (used != t.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

bool IdDialog::checked(int id) const
{
    return platform::ui::itemChecked(const_cast<IdDialog*>(this), id).value_or(false);
}

int IdDialog::selection(int id) const
{
    return platform::ui::comboSelection(const_cast<IdDialog*>(this), id).value_or(-1);
}

void IdDialog::setChecked(int id, bool on)
{
    platform::ui::checkItem(this, id, on);
}

void IdDialog::enable(int id, bool on)
{
    platform::ui::enableItem(this, id, on);
}

void IdDialog::focus(int id)
{
    if (QWidget* w = platform::ui::dialogItem(this, id)) w->setFocus();
}

int IdDialog::run()
{
    LoadDialogItemsExFnV(template_, this, thisBuild().dialogKey);
    CenterDialogFnV(this, parentWidget());
    return exec();
}

bool inRange(IdDialog& d, int id, const std::string& name, long low, long high, long* value)
{
    const std::optional<long> v = d.number(id);
    if (v && *v >= low && *v <= high) {
        if (value) *value = *v;
        return true;
    }
    std::string message = text(60601);
    message.replace(message.find("%s"), 2, name);
    message.replace(message.find("%d"), 2, std::to_string(low));
    message.replace(message.find("%d"), 2, std::to_string(high));
    warningBox(message);
    d.focus(id);
    return false;
}

void showError(int index, LinkResult r)
{
    plugins::portState(index).error = r.error;
    plugins::portState(index).detail = r.detail;
    plugins::showPortError(index);
    plugins::portState(index).error = plugins::kNoError;
}

bool askCode(QWidget* owner, AccessCode which)
{
    // A site without a code is told how to set one; a try within the wait
    // of a wrong one is not asked for.
    if (!accessCodeSet(which)) {
        warningBox(codeNotSetText(which));
        return false;
    }
    if (accessWaitLeft(which).count() > 0) {
        warningBox(codeWaitText(which, false));
        return false;
    }
    platform::ui::PromptRequest r;
    r.kind = platform::ui::PromptKind::Password;
    r.title = "パスワード";
    r.label = which == AccessCode::Maintenance ? "ﾒﾝﾃﾅﾝｽ" : "高度な設定";
    r.parent = owner;
    const auto typed = platform::ui::prompt(r);
    if (!typed) return false;
    switch (tryAccessCode(which, *typed)) {
        case designer::AccessAnswer::Open:
            return true;
        case designer::AccessAnswer::Wrong:
            warningBox(codeWaitText(which, true));
            return false;
        case designer::AccessAnswer::Wait:
            warningBox(codeWaitText(which, false));
            return false;
        case designer::AccessAnswer::NotSet:
            warningBox(codeNotSetText(which));
            return false;
    }
    return false;
}

void passBox(const std::string& message)
{
    informationBox(message, kConfirmCaption);
}

}  // namespace rz74
