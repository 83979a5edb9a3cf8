// The RZ74 dialogs' fields bound to the numbered printer parameters.
#pragma once

#include "id_dialog.h"
#include "maintenance.h"

#include "platform/ui/dialog_items.h"
#include "printengine/records.h"

#include <QDialog>
#include <QGridLayout>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rz74 {

// A dialog field bound to a numbered printer parameter; a box stands for a
// parameter of '0' or '1'. Tables of them list a dialog's fields in the
// order its range check goes.
struct ParamField {
    int id;
    int param;
    bool box = false;
};
// The fields' controls, labelled as the parameters are.
void addParams(IdDialog& d, std::span<const ParamField> fields);
void showParams(IdDialog& d, const proto::PortSettings& s, std::span<const ParamField> fields);
// Every field in range into s; at the first one out of range the 60601 box,
// the focus on it and false, s untouched.
bool takeParams(IdDialog& d, proto::PortSettings& s, std::span<const ParamField> fields);

}  // namespace rz74
