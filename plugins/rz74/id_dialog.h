// A dialog laid out from rows of controls, each with its control id, so
// that the code below addresses controls by id as the dialog templates
// name them; and what every service dialog of the builds shares.
#pragma once

#include "access_codes.h"

#include "platform/ui/dialog_items.h"
#include "plugins/contract.h"
#include "printengine/records.h"

#include <QDialog>
#include <QGridLayout>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rz74 {

using plugins::LinkResult;

class IdDialog : public QDialog {
public:
    IdDialog(QWidget* owner, const char* templateName, const std::string& caption);

    void edit(int id, const std::string& label, const std::string& value = {});
    void check(int id, const std::string& label, bool on = false);
    void radio(int id, const std::string& label, bool on = false);
    void show(int id, const std::string& label, const std::string& value);
    void choice(int id, const std::string& label, const std::vector<std::string>& entries, int selected = 0);
    // Buttons 1 (OK) and 2 (Cancel) accept and reject unless the handler
    // is given.
    void button(int id, const std::string& text, std::function<void()> handler);

    std::string text(int id) const;
    void setText(int id, const std::string& utf8);
    std::optional<long> number(int id) const;
    bool checked(int id) const;
    int selection(int id) const;  // -1 when nothing is selected
    void setChecked(int id, bool on);
    void enable(int id, bool on);
    void focus(int id);
    // Centres on the owner, then runs modally.
    int run();

private:
    QGridLayout* grid_;
    int row_ = 0;
    const char* template_;
};

// The range check of a dialog field: the 60601 box naming it, focus on it.
bool inRange(IdDialog& d, int id, const std::string& name, long low, long high, long* value = nullptr);

// The record every dialog of the service tree receives.
struct DialogRecord {
    int index;
    QWidget* owner;
    YvPrJobInfo* job;
};

// The failure shown as the port's error box; the port's error is cleared
// afterwards.
void showError(int index, LinkResult r);
// The access code typed into the common password prompt, against the
// stored one.
bool askCode(QWidget* owner, AccessCode which);
// A test's pass: the confirmation box.
void passBox(const std::string& message);

}  // namespace rz74
