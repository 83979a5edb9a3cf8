/*
 * Carries numbered printer parameters between a dialog and the port's settings: addParams makes
 * the controls, showParams fills them and takeParams reads them back. All three skip a parameter
 * this build's head has no row for, so they must be given the same table.
 */
#include "dialog_kit.h"

#include "requests.h"
#include "texts.h"

#include "common/yvlib.h"
#include "platform/ui/prompt.h"
#include "plugins/contract.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace rz74 {
void addParams(IdDialog& d, std::span<const ParamField> fields)
{
    const HeadModel& m = thisBuild().head;
    for (const ParamField& f : fields) {
        const proto::ParamRow* r = m.param(f.param);
        if (!r) continue;
        if (f.box)
            d.check(f.id, r->label);
        else
            d.edit(f.id, r->label);
    }
}

void showParams(IdDialog& d, const proto::PortSettings& s, std::span<const ParamField> fields)
{
    const HeadModel& m = thisBuild().head;
    for (const ParamField& f : fields) {
        if (!m.param(f.param)) continue;
        // Any stored text other than "1" leaves the box clear.
        if (f.box)
            d.setChecked(f.id, s.param(m, f.param) == "1");
        else
            d.setText(f.id, std::to_string(s.paramValue(m, f.param)));
    }
}

bool takeParams(IdDialog& d, proto::PortSettings& s, std::span<const ParamField> fields)
{
    const HeadModel& m = thisBuild().head;
    proto::PortSettings taken = s;
    for (const ParamField& f : fields) {
        const proto::ParamRow* r = m.param(f.param);
        // A skipped parameter keeps the value it had in s.
        if (!r) continue;
        long v = d.checked(f.id) ? 1 : 0;
        if (!f.box && !inRange(d, f.id, r->label, r->low, r->high, &v)) return false;
        taken.setParam(m, f.param, v);
    }
    // Reached only when no field was refused, so s never holds half a dialog.
    s = taken;
    return true;
}

}  // namespace rz74
