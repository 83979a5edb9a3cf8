// Pocketlay, the handheld's label printing program: the main window
// "Brindlow" with its status panel, the settings and Bluetooth dialogs,
// one instance per user, the start-up in its order and the exit steps.
// Every second it scans the data folder and prints what it finds.
#pragma once

#include "handheld/fonts.h"
#include "handheld/printing.h"
#include "handheld/protocol.h"
#include "platform/clock.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::dde {
class Service;
}

namespace handheld::pocketlay {

inline constexpr const char* kTitle = "Brindlow";
inline constexpr const char* kErrorTitle = "Brindlowエラー";
inline constexpr const char* kAlreadyRunning = "プログラムは既に起動されています。";
inline constexpr const char* kSettingFailed = "設定失敗しました。";
inline constexpr int kScanTimer = 1002;
inline constexpr int kTickMs = 1000;

// A length in dialog units of the program's dialog font, in pixels.
QSize dialogUnits(int width, int height);

// DIALOG_DEZ_SETTING: terminal number, printer family, printer address and
// PC address, from its control table.
class SettingsDialog final : public QDialog {
public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    // The address field after a change of family.
    void followFamily();
    // "確定": checks the fields, writes them and closes; false, with a box
    // naming the field, when a field is wrong (nothing is written then).
    bool confirm();

    QLineEdit* number() const { return number_; }
    QComboBox* family() const { return family_; }
    QLineEdit* address() const { return address_; }
    QLineEdit* server() const { return server_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

    struct Row;  // one control of the table

private:
    QLineEdit* number_ = nullptr;
    QComboBox* family_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* server_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// DIALOG_DEZ_BLUETOOTH: reads the portable printer's address over IrDA.
class BluetoothDialog final : public QDialog {
public:
    explicit BluetoothDialog(QWidget* parent = nullptr);
    // "取得".
    void fetch();

    QLabel* status() const { return status_; }
    QLineEdit* address() const { return address_; }
    QPushButton* fetchButton() const { return fetch_; }
    QPushButton* cancelButton() const { return cancel_; }

    struct Row;

private:
    QLabel* status_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLineEdit* address_ = nullptr;
    QPushButton* fetch_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// DIALOG_DEZ_PRINTING, the modeless status panel of the main window.
class StatusPanel final : public QWidget {
public:
    explicit StatusPanel(QWidget* parent);
    QPushButton* settingsButton() const { return settings_; }
    QPushButton* bluetoothButton() const { return bluetooth_; }
    QLabel* version() const { return version_; }
    QLabel* clock() const { return clock_; }
    QGroupBox* progress() const { return progress_; }

private:
    QPushButton* settings_ = nullptr;
    QPushButton* bluetooth_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* clock_ = nullptr;
    QGroupBox* progress_ = nullptr;
};

// The main window, class PrtMainClass: the status panel and timer 1002.
class MainWindow final : public QWidget {
public:
    explicit MainWindow(const platform::Clock& clock);
    ~MainWindow() override;
    StatusPanel* panel() const { return panel_; }
    QTimer& timer() { return timer_; }
    // One tick of timer 1002: the clock text, the clean-up when due, and a
    // scan with the timer stopped.
    void tick();
    // A modal dialog with the timer stopped.
    void runModal(QDialog& dialog);
    // Brought forward for a second start.
    void bringForward();
    int raisedCount() const { return raised_; }

private:
    const platform::Clock& clock_;
    StatusPanel* panel_ = nullptr;
    QTimer timer_;
    printing::DataPrinter printer_;
    printing::CleanupSchedule cleanup_;
    int raised_ = 0;
};

class Program {
public:
    struct Options {
        std::filesystem::path lockFolder;  // empty: the user's runtime folder
        const platform::Clock* clock = nullptr;
    };
    explicit Program(Options options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // The start-up steps up to the running timer. Nothing when the program
    // runs on; else the result it ends with (after its exit steps).
    std::optional<int> start();
    // The exit steps; result is returned.
    int finish(int result);
    MainWindow* window() const { return window_.get(); }
    const ::RzcHeader& header() const { return header_; }

private:
    Options options_;
    std::unique_ptr<platform::dde::Service> instance_;
    fonts::FontTables fonts_;
    std::unique_ptr<MainWindow> window_;
    ::RzcHeader header_{};
    bool finished_ = false;
};

// The program's entry: start, the event loop, the exit steps.
int run(int argc, char** argv);

}  // namespace handheld::pocketlay
