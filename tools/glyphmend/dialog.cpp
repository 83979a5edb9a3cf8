/*
 * Builds a fixed-size dialog from a table of rows and runs ConvertFile on the chosen file in a
 * worker thread. The constructor turns each row into a widget and keeps pointers to those that are
 * read or changed later. convert() sets busy_, disables the inputs and starts the worker; progress
 * and the result come back as queued calls, so widgets are touched only in the dialog's own
 * thread. finished() then clears busy_, enables the inputs again, shows the outcome and emits
 * converted.
 */
#include "glyphmend/dialog.h"

#include "glyphmend/convert.h"

#include <platform/ui/dialog_items.h>
#include <platform/ui/message.h>

#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QThread>

#include <atomic>

namespace glyphmend {

namespace {

constexpr const char* kCaption = "JISコードコンバータツール";
constexpr const char* kSucceeded = "コンバータが成功しました！";
constexpr const char* kFailed = "コンバータが失敗しました！";
constexpr int kPathChars = 259;
// Scales both the window size and each row's place, so the two stay in step; the font size is set
// apart from it.
constexpr int kUnit = 2;  // pixels per dialog unit

enum class Kind { Group, Label, Edit, Number, Button, DefaultButton, Progress };

// One control of the dialog: id (0 for captions nothing reads), kind,
// caption or first value, and place in dialog units.
struct ControlRow {
    int id;
    Kind kind;
    // UTF-8 text that make() decodes; a Progress row's is ignored.
    const char* caption;
    QRect place;
};

// clang-format off
const ControlRow kRows[] = {
    {0, Kind::Group, "コンバータ設定", {7, 7, 246, 104}},
    {0, Kind::Label, "変更ファイルを選択して下さい：", {14, 20, 200, 10}},
    {kIdPath, Kind::Edit, "", {14, 32, 206, 14}},
    {kIdBrowse, Kind::Button, "...", {224, 32, 22, 14}},
    {0, Kind::Label, "JISコードの開始位置を入力して下さい：", {14, 54, 160, 10}},
    {kIdStart, Kind::Number, "49", {176, 52, 40, 14}},
    {0, Kind::Label, "列目", {220, 54, 26, 10}},
    {0, Kind::Label, "コンバータ桁数を入力して下さい：", {14, 74, 160, 10}},
    {kIdCount, Kind::Number, "56", {176, 72, 40, 14}},
    {0, Kind::Label, "ﾊﾞｲﾄ", {220, 74, 26, 10}},
    {kIdProgress, Kind::Progress, "", {14, 94, 232, 10}},
    {kIdConvert, Kind::DefaultButton, "コンバータ", {118, 118, 64, 16}},
    {kIdClose, Kind::Button, "終了", {189, 118, 64, 16}},
};
// clang-format on
constexpr QSize kSize{260, 142};

// The row {14, 32, 206, 14} becomes x 28, y 64, width 412, height 28.
QRect pixels(const QRect& units)
{
    return {units.x() * kUnit, units.y() * kUnit, units.width() * kUnit, units.height() * kUnit};
}

// The dialog is the parent of each widget made here and so deletes it. The kind chosen must fit
// the type the constructor casts to for that id.
QWidget* make(QDialog& dialog, const ControlRow& row)
{
    const QString caption = QString::fromUtf8(row.caption);
    QWidget* w = nullptr;
    switch (row.kind) {
        case Kind::Group:
            w = new QGroupBox(caption, &dialog);
            break;
        case Kind::Label:
            w = new QLabel(caption, &dialog);
            break;
        case Kind::Edit:
            w = new QLineEdit(caption, &dialog);
            break;
        case Kind::Number: {
            auto* edit = new QLineEdit(caption, &dialog);
            edit->setAlignment(Qt::AlignRight);
            // Lets only digits, or nothing, be typed; the range is left to FieldAllowed, which
            // ConvertFile calls.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
            w = edit;
            break;
        }
        case Kind::Button:
        case Kind::DefaultButton: {
            auto* button = new QPushButton(caption, &dialog);
            button->setDefault(row.kind == Kind::DefaultButton);
            // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
            // would then take the Enter key from the convert button.
            button->setAutoDefault(row.kind == Kind::DefaultButton);
            w = button;
            break;
        }
        case Kind::Progress:
            w = new QProgressBar(&dialog);
            break;
    }
    w->setGeometry(pixels(row.place));
    if (row.id) platform::ui::setControlId(w, row.id);
    return w;
}

// A number box: a text that is no number reads as 0.
unsigned number(const QLineEdit& box)
{
    // An empty box or 4294967296, too big for unsigned, gives 0. As a start, 0 makes ConvertFile
    // return -1; as a count it is accepted and no field byte changes.
    bool ok = false;
    const unsigned v = box.text().toUInt(&ok);
    return ok ? v : 0;
}

// An empty string means nothing was chosen, and the caller then keeps the path it has.
QString openFile(QWidget* owner)
{
    QFileDialog dialog(owner);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("*.*");
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

}  // namespace

ConverterDialog::ConverterDialog(QWidget* parent) : QDialog(parent), askFile(openFile)
{
    setObjectName("ConverterDialog");
    setWindowTitle(QString::fromUtf8(kCaption));
    QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
    font.setPointSize(9);
    setFont(font);
    setFixedSize(kSize * kUnit);
    // Row order matters: later siblings lie above earlier ones, so the group box comes first and
    // can't cover the controls inside its frame. The Tab key follows the same order.
    for (const ControlRow& row : kRows) {
        QWidget* w = make(*this, row);
        switch (row.id) {
            case kIdPath:
                path = static_cast<QLineEdit*>(w);
                break;
            case kIdBrowse:
                browse = static_cast<QPushButton*>(w);
                break;
            case kIdStart:
                start = static_cast<QLineEdit*>(w);
                break;
            case kIdCount:
                count = static_cast<QLineEdit*>(w);
                break;
            case kIdConvert:
                convertButton = static_cast<QPushButton*>(w);
                break;
            case kIdClose:
                closeButton = static_cast<QPushButton*>(w);
                break;
            case kIdProgress:
                progress = static_cast<QProgressBar*>(w);
                break;
            default:
                break;
        }
    }
    path->setMaxLength(kPathChars);
    // Matches the thousandths that convert() reports.
    progress->setRange(0, 1000);
    progress->setValue(0);
    progress->setTextVisible(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = askFile(this);
        if (!chosen.isEmpty()) path->setText(chosen);
    });
    connect(convertButton, &QPushButton::clicked, this, &ConverterDialog::convert);
    connect(closeButton, &QPushButton::clicked, this, &ConverterDialog::close);
}

// A file half written is never left behind by a dialog that goes.
ConverterDialog::~ConverterDialog()
{
    if (worker_) worker_->wait();
}

void ConverterDialog::convert()
{
    // Only one conversion runs at a time; the flag is read and written in the dialog's thread
    // alone, so it needs no lock.
    if (busy_) return;
    busy_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{convertButton, closeButton, browse, path, start, count})
        w->setEnabled(false);
    progress->setValue(0);
    // The boxes are read here, before the thread starts, because the worker must not touch
    // widgets; it gets its own copies.
    const std::string file = path->text().toStdString();
    const unsigned s = number(*start), n = number(*count);
    // The bar moves in thousandths, at most once for each of them.
    auto shown = std::make_shared<std::atomic<int>>(-1);
    // Runs in the worker thread, called by ConvertFile after each chunk and once at the end.
    auto report = [this, shown](std::uint64_t done, std::uint64_t total) {
        // With 1048576 of 3000000 bytes read this gives 349. The cap holds if the file grows past
        // the size taken at the start, and a total of 0 counts as complete instead of dividing by
        // zero.
        const int permille = total ? int(std::min<std::uint64_t>(1000, done * 1000 / total)) : 1000;
        // Starting from -1 lets a first value of 0 through. The counter is shared because report
        // is copied, and each copy must see the last value sent.
        if (shown->exchange(permille) == permille) return;
        QMetaObject::invokeMethod(
            progress, [this, permille] { progress->setValue(permille); }, Qt::QueuedConnection);
    };
    worker_ = QThread::create([this, file, s, n, report] {
        const int result = ConvertFile(file, s, n, report);
        // Queued after the last progress call, so the bar's updates are delivered before
        // finished() runs.
        QMetaObject::invokeMethod(
            this, [this, result] { finished(result); }, Qt::QueuedConnection);
    });
    connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
    worker_->start();
}

void ConverterDialog::finished(int result)
{
    busy_ = false;
    for (QWidget* w : std::initializer_list<QWidget*>{convertButton, closeButton, browse, path, start, count})
        w->setEnabled(true);
    // After a failure the bar stays where the last report left it.
    if (result == 0) progress->setValue(progress->maximum());
    platform::ui::showMessage({.title = kCaption,
                               .text = result == 0 ? kSucceeded : kFailed,
                               .icon = result == 0 ? platform::ui::Icon::Information : platform::ui::Icon::Critical,
                               .buttons = platform::ui::Buttons::Ok,
                               .defaultButton = platform::ui::Button::Ok,
                               .closeButton = platform::ui::Button::Ok});
    emit converted(result);
}

// The file is being written: the dialog stays until it is done.
void ConverterDialog::closeEvent(QCloseEvent* event)
{
    // The close button is disabled during a conversion, but the window frame can still ask to
    // close.
    if (busy_)
        event->ignore();
    else
        event->accept();
}

}  // namespace glyphmend
