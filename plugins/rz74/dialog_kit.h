// A dialog laid out from rows of controls, each with its control id, so
// that the code below addresses controls by id as the dialog templates
// name them.
#pragma once

#include "platform/ui/dialog_items.h"

#include <QDialog>
#include <QGridLayout>

#include <functional>
#include <optional>
#include <string>

namespace rz74 {

class IdDialog : public QDialog {
public:
    IdDialog(QWidget* owner, const char* templateName, const std::string& caption);

    void edit(int id, const std::string& label, const std::string& value = {});
    void check(int id, const std::string& label, bool on = false);
    void radio(int id, const std::string& label, bool on = false);
    void show(int id, const std::string& label, const std::string& value);
    // Buttons 1 (OK) and 2 (Cancel) accept and reject unless the handler
    // is given.
    void button(int id, const std::string& text, std::function<void()> handler);

    std::string text(int id) const;
    void setText(int id, const std::string& utf8);
    std::optional<long> number(int id) const;
    bool checked(int id) const;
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

}  // namespace rz74
