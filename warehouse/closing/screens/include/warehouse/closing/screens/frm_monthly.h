// The monthly close screen: a closing day lists the suppliers that close
// on it, and one start closes each of them in list order (its monthly
// totals, then its reorder levels). After a start the screen can only be
// closed.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace closing {

class Cls_Monthly;

// What the close needs of the main window: the window disabled while the
// close runs (the screen itself when null).
void SetMonthlyCloseHost(std::function<QWidget*()> mainWindow);

// The supplier list's columns.
enum MonthlyColumn {
    kMonthlyNo,
    kMonthlyCode,
    kMonthlyName,
    kMonthlyPerson,
    kMonthlyPostNo,
    kMonthlyAddress,
    kMonthlyTel,
    kMonthlyFax,
    kMonthlyEmail,
    kMonthlyDay,
    kMonthlyCols
};

// The closing day a text begins with (blanks before it skipped), 0 when no
// number begins it.
std::int16_t LeadingDay(const std::string& text);

class Frm_Monthly : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_Monthly";

    explicit Frm_Monthly(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_Monthly() override;

    void sCmd_View_Click();
    void StartBTN_Click();
    void SCmd_Exit_Click();

private:
    struct Controls {
        QLineEdit& day;
        QPushButton& view;
        QPushButton& start;
    };
    static Controls bind(const kit::ControlMap& controls);
    void buildGrid();
    // Runs the close of every listed supplier: true when every one closed.
    bool closeListed();

    kit::RecordOnUse<Cls_Monthly> monthly_;
    // The closing day the list was made for, while it stands.
    std::optional<std::int16_t> listedDay_;
    std::string listedText_;
    Controls c_;
};

}  // namespace closing
