// The screens that keep the reference masters and the users: each is one
// row of the master skeleton's spec table (kit::MasterSpec) plus the rules
// its master really has.
#pragma once

#include "warehouse/kit/master_list_screen.h"

#include <span>
#include <string_view>

namespace masters::screens {

inline constexpr char kUnitGrid[] = "Frm_UnitGrid";
inline constexpr char kClassGrid[] = "Frm_ClassGrid";
inline constexpr char kDeptGrid[] = "Frm_DeptGrid";
inline constexpr char kSupplyGrid[] = "Frm_SupplyGrid";
inline constexpr char kDestGrid[] = "Frm_DestGrid";
inline constexpr char kReasonGrid[] = "Frm_ReasonGrid";
inline constexpr char kUserGrid[] = "Frm_UserGrid";

// The seven rows, in menu order.
std::span<const kit::MasterSpec> MasterSpecs();
// The row of a form; throws std::logic_error for a form the table lacks.
const kit::MasterSpec& MasterSpecOf(std::string_view form);

kit::MasterListScreen* OpenMasterScreen(std::string_view form, const kit::ScreenContext& context);
template <const char* Form>
QWidget* OpenMaster(const kit::ScreenContext& context)
{
    return OpenMasterScreen(Form, context);
}

}  // namespace masters::screens
