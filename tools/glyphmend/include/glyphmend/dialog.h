// Dialog 102 of the JIS field converter: the file, the field's start
// column and byte count, and the convert and close buttons. The
// conversion runs beside the window, which shows its progress.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QThread>

#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace glyphmend {

// The control ids of the dialog.
inline constexpr int kIdConvert = 1, kIdClose = 2, kIdStart = 1000, kIdCount = 1001, kIdPath = 1002, kIdBrowse = 1003,
                     kIdProgress = 1004;

class ConverterDialog : public QDialog {
    Q_OBJECT

public:
    explicit ConverterDialog(QWidget* parent = nullptr);
    ~ConverterDialog() override;

    QLineEdit* path = nullptr;
    QPushButton* browse = nullptr;
    QLineEdit* start = nullptr;
    QLineEdit* count = nullptr;
    QPushButton* convertButton = nullptr;
    QPushButton* closeButton = nullptr;
    QProgressBar* progress = nullptr;

    // The open-file question behind "..."; a test gives its own answer.
    std::function<QString(QWidget* owner)> askFile;

    // Starts converting the file with the field in the boxes; the result
    // box follows when it ends.
    void convert();
    bool busy() const { return busy_; }

signals:
    void converted(int result);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finished(int result);
    bool busy_ = false;
    QPointer<QThread> worker_;
};

}  // namespace glyphmend
