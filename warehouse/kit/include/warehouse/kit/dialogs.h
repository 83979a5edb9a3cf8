// The progress dialog that long jobs show, and the version box. Both hold
// the unattended scheduler off while they are open.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kit {

// Shown non-modal by its caller, which sets the bar, lets events run
// between its steps (platform::ui::doEvents), tests gFrm_Prog_Stop when it
// offers stopping, and ends it with unload(). The user cannot close it.
class Frm_ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit Frm_ProgressDialog(QWidget* parent = nullptr);
    ~Frm_ProgressDialog() override;

    // The caller's stop offer: clears the request and shows "中止".
    void offerStop();
    void unload();

    QLabel* Label1;
    QProgressBar* PB;
    QPushButton* Cmd_Stop;
    bool gFrm_Prog_Stop = false;

    void reject() override {}  // Esc does nothing

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void switchOn();
    bool unloading_ = false;
    bool timersOff_ = false;
};

// The version box; the version label takes the "(...)" part of the main
// window's title. Shown modal and centred by the main window.
class Frm_About : public QDialog {
    Q_OBJECT
public:
    explicit Frm_About(const std::string& mainWindowTitle, QWidget* parent = nullptr);
    ~Frm_About() override;
    QLabel* Lbl_Version;
    QPushButton* Cmd_Confirm;

    // The version part of a title: from its first "(" up to the first ")"
    // after it; "Ver. 1.1" when the title has none.
    static std::string VersionOf(const std::string& title);

private:
    bool timersOff_ = false;
};

}  // namespace kit
