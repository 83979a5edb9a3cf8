/*
 * Builds the label printing window with its dialogs and takes the program from start to exit. run
 * creates the QApplication and a Program; start claims the single instance, loads the fonts, shows
 * the window, starts the push server and, last, the timer. Each tick refreshes the clock and scans
 * for files to print, with the timer stopped, and a dialog stops it as well, so that no tick falls
 * into either. finish takes everything down in a fixed order and does so once, whoever calls it.
 */
#include "handheld/pocketlay.h"

#include "common/yvlib.h"
#include "handheld/ferrant.h"
#include "handheld/roads.h"
#include "handheld/settings.h"
#include "platform/dde.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <array>
#include <cstdio>

namespace handheld::pocketlay {
namespace {

constexpr const char* kFontName = "ＭＳ ゴシック";
constexpr int kFontPoints = 9;
// Sent by a second start and compared in the first one's onExecute handler, so both must use this
// constant.
constexpr const char* kRaise = "raise";
// Starts find each other by this name within the same lock folder.
constexpr const char* kLockName = "YVBPR_MUTEX";

// Serves both for measuring in dialogUnits and as the font of the dialogs; with two different
// fonts the texts would no longer fit their controls.
QFont dialogFont()
{
    QFont f(QString::fromUtf8(kFontName));
    f.setPointSize(kFontPoints);
    return f;
}

void say(const char* title, const std::string& text, platform::ui::Icon icon = platform::ui::Icon::Exclamation)
{
    platform::ui::MessageRequest m;
    m.title = title;
    m.text = text;
    m.icon = icon;
    platform::ui::showMessage(m);
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Places a control at (x, y) of size (w, h), all in dialog units.
template <class W>
W* placed(QWidget* parent, int id, int x, int y, int w, int h)
{
    auto* widget = new W(parent);
    // Controls can be found by their id, as in "c1006"; the labels in front of the fields all have
    // id 0 and share the name "c0".
    widget->setObjectName(QString("c%1").arg(id));
    const QSize at = dialogUnits(x, y), size = dialogUnits(w, h);
    widget->setGeometry(at.width(), at.height(), size.width(), size.height());
    // The parent owns the widget and deletes it; callers only keep the pointer.
    return widget;
}

void sizeDialog(QWidget* d, const char* title)
{
    d->setWindowTitle(QString::fromUtf8(title));
    d->setFont(dialogFont());
    d->setFixedSize(dialogUnits(156, 60));
}

// The printer families of list 1010, in family order.
constexpr std::array<const char*, 3> kFamilies = {"VelmoraRZｼﾘｰｽﾞ", "富士通携帯", "Starｼﾘｰｽﾞ"};
// One number serves as index in the combo box and as the value stored under kHtPrinter, so the
// list above must not be reordered on its own.
constexpr long kRzFamily = 0, kPortableFamily = 1, kStarFamily = 2;

}  // namespace

QSize dialogUnits(int width, int height)
{
    const QFontMetrics m(dialogFont());
    // A unit is a quarter of the average character width and an eighth of the font height. With
    // characters 6 wide and 12 high, 156 by 60 units become 234 by 90 pixels. Multiplying first
    // loses a fraction only once. QFontMetrics needs the QApplication to exist.
    return {width * m.averageCharWidth() / 4, height * m.height() / 8};
}

// --- settings dialog ---------------------------------------------------------

struct SettingsDialog::Row {
    int id;
    const char* label;  // the label in front, or the button's text
    enum Kind { NumberEdit, List, Edit, Button } kind;
    int x, y, w;
    // Of these three the row sets the one that fits its kind; the constructor stores the new
    // widget through it.
    QLineEdit* SettingsDialog::* edit = nullptr;
    QComboBox* SettingsDialog::* list = nullptr;
    QPushButton* SettingsDialog::* button = nullptr;
    int maxChars = 64;
};

namespace {
using SR = SettingsDialog::Row;
}

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent)
{
    sizeDialog(this, kTitle);
    // The rows drive the loop below: a new control needs a row and a member of the class for its
    // widget.
    static const SR rows[] = {
        {.id = 1006, .label = "番号：", .kind = SR::NumberEdit, .x = 4, .y = 2, .w = 40, .edit = &SettingsDialog::number_,
         .maxChars = 32},
        {.id = 1010, .label = "ﾌﾟﾘﾝﾀ：", .kind = SR::List, .x = 4, .y = 14, .w = 90, .list = &SettingsDialog::family_},
        {.id = 1007, .label = "IPｱﾄﾞﾚｽ：", .kind = SR::Edit, .x = 4, .y = 26, .w = 90, .edit = &SettingsDialog::address_},
        {.id = 1008, .label = "ｻｰﾊﾞｰｱﾄﾞﾚｽ：", .kind = SR::Edit, .x = 4, .y = 38, .w = 90, .edit = &SettingsDialog::server_},
        {.id = 1, .label = "確定", .kind = SR::Button, .x = 104, .y = 2, .w = 48, .button = &SettingsDialog::confirm_},
        {.id = 2, .label = "ｷｬﾝｾﾙ", .kind = SR::Button, .x = 104, .y = 18, .w = 48, .button = &SettingsDialog::cancel_},
    };
    for (const SR& r : rows) {
        if (r.kind == SR::Button) {
            QPushButton* b = placed<QPushButton>(this, r.id, r.x, r.y, r.w, 12);
            b->setText(QString::fromUtf8(r.label));
            this->*r.button = b;
            continue;
        }
        placed<QLabel>(this, 0, r.x, r.y, 46, 10)->setText(QString::fromUtf8(r.label));
        if (r.kind == SR::List) {
            this->*r.list = placed<QComboBox>(this, r.id, r.x + 46, r.y, r.w - 46, 10);
            continue;
        }
        QLineEdit* e = placed<QLineEdit>(this, r.id, r.x + 46, r.y, r.w - 46, 10);
        e->setMaxLength(r.maxChars);
        // The validator limits typing to digits. It lets an empty field pass, which is why confirm
        // tests for that, and it does not filter the text set from the settings below.
        if (r.kind == SR::NumberEdit)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        this->*r.edit = e;
    }
    for (const char* f : kFamilies) family_->addItem(QString::fromUtf8(f));
    const long family = settings::number(settings::kHtPrinter);
    // A stored number outside the list selects nothing; the address field is then disabled and
    // confirm asks for a choice.
    family_->setCurrentIndex(family >= 0 && family < static_cast<long>(kFamilies.size()) ? static_cast<int>(family) : -1);
    number_->setText(q(settings::text(settings::kMachineNo)));
    server_->setText(q(settings::text(settings::kFerrantIp)));
    // activated reports only choices made by the user, not setCurrentIndex, so the address has to
    // be filled by hand once.
    followFamily();
    connect(family_, &QComboBox::activated, this, [this] { followFamily(); });
    connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsDialog::followFamily()
{
    switch (family_->currentIndex()) {
    case kRzFamily:
        // Read from the settings each time, so an address typed but not confirmed is lost when the
        // family changes.
        address_->setText(q(settings::text(settings::kRzIp)));
        address_->setEnabled(true);
        break;
    case kStarFamily:
        address_->setText(q(settings::text(settings::kStarIp)));
        address_->setEnabled(true);
        break;
    // The portable family and an empty selection: there is no IP address to enter.
    default:
        address_->clear();
        address_->setEnabled(false);
        break;
    }
}

// Every check comes before the first write, so a refused field leaves the settings as they were.
// True means that the fields were accepted; a failed write is told in a box, and the dialog closes
// all the same.
bool SettingsDialog::confirm()
{
    const long family = family_->currentIndex();
    const std::string number = number_->text().toStdString();
    const std::string address = address_->text().toStdString();
    const std::string server = server_->text().toStdString();
    auto refuse = [](const char* field, const char* what) {
        say(kTitle, std::string(field) + "が正しくありません。" + what);
        return false;
    };
    if (number.empty()) return refuse("番号", "1から15の番号を入れてください。");
    // Index -1, nothing selected, is caught here.
    if (family < kRzFamily || family > kStarFamily) return refuse("ﾌﾟﾘﾝﾀ", "一覧から選んでください。");
    // For the portable family the field is empty and disabled, so checking it would make that
    // family impossible to confirm.
    if (family != kPortableFamily && !settings::ipv4(address))
        return refuse("IPｱﾄﾞﾚｽ", "192.168.0.53 のように四つの数（0から255）で入れてください。");
    if (!settings::ipv4(server))
        return refuse("ｻｰﾊﾞｰｱﾄﾞﾚｽ", "192.168.0.4 のように四つの数（0から255）で入れてください。");
    bool written = settings::write(settings::kHtPrinter, std::to_string(family));
    // The write stands before "&& written" so that it is carried out even after an earlier one
    // failed; the other way round it would be skipped.
    if (family == kRzFamily) written = settings::write(settings::kRzIp, address) && written;
    if (family == kStarFamily) written = settings::write(settings::kStarIp, address) && written;
    const bool numberWritten = settings::write(settings::kMachineNo, number);
    const bool serverWritten = settings::write(settings::kFerrantIp, server);
    // One box for however many writes failed.
    if (!numberWritten || !serverWritten || !written) say(kTitle, kSettingFailed);
    accept();
    return true;
}

// --- Bluetooth dialog ---------------------------------------------------------

BluetoothDialog::BluetoothDialog(QWidget* parent) : QDialog(parent)
{
    sizeDialog(this, kTitle);
    status_ = placed<QLabel>(this, 1009, 4, 2, 148, 10);
    prompt_ = placed<QLabel>(this, 0, 4, 14, 148, 10);
    prompt_->setText(QString::fromUtf8("Bluetoothｱﾄﾞﾚｽの取得を行います："));
    address_ = placed<QLineEdit>(this, 1008, 4, 26, 90, 10);
    // The address comes from the settings or from fetch, not from typing.
    address_->setReadOnly(true);
    fetch_ = placed<QPushButton>(this, 1, 104, 26, 48, 12);
    fetch_->setText(QString::fromUtf8("取得"));
    cancel_ = placed<QPushButton>(this, 2, 104, 42, 48, 12);
    cancel_->setText(QString::fromUtf8("ｷｬﾝｾﾙ"));
    status_->setText(QString::fromUtf8("IrDA通信の準備をして下さい．．．"));
    std::string stored = settings::text(settings::kBtAddress);
    address_->setText(q(stored));
    connect(fetch_, &QPushButton::clicked, this, [this] { fetch(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void BluetoothDialog::fetch()
{
    // Events are processed further down while this method is still running; with both buttons off,
    // a click then can neither start a second fetch nor cancel the dialog.
    fetch_->setEnabled(false);
    cancel_->setEnabled(false);
    status_->setText(QString::fromUtf8("ｱﾄﾞﾚｽ取得中．．．"));
    // Handles events for 120 ms so that the new status text is painted before find, which keeps
    // this thread until it returns.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 120) QCoreApplication::processEvents(QEventLoop::AllEvents, 120 - shown.elapsed());
    std::string found;
    int error = 0;
    if (printing::portableKit().find(found, error)) {
        status_->setText(QString::fromUtf8("正常終了"));
        address_->setText(q(found));
        // Stored at once, with no further confirmation. If the write fails, the address found
        // stays on show.
        if (!settings::write(settings::kBtAddress, found)) say(kTitle, kSettingFailed);
    } else {
        status_->setText(QString::fromUtf8("取得失敗"));
        char text[64];
        // The text takes 26 bytes in UTF-8 and an int at most 11 more, so 64 are enough.
        std::snprintf(text, sizeof text, "取得失敗  コード：%d", error);
        say(kTitle, text);
    }
    // Reached after success and failure alike, so the user can try again.
    fetch_->setEnabled(true);
    cancel_->setEnabled(true);
}

// --- status panel and main window ---------------------------------------------

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("DIALOG_DEZ_PRINTING");
    setFont(dialogFont());
    setFixedSize(dialogUnits(156, 60));
    settings_ = placed<QPushButton>(this, 1001, 4, 4, 70, 14);
    settings_->setText(QString::fromUtf8("HT設定"));
    bluetooth_ = placed<QPushButton>(this, 1002, 82, 4, 70, 14);
    bluetooth_->setText(QString::fromUtf8("Bluetooth設定"));
    version_ = placed<QLabel>(this, 1003, 4, 22, 148, 10);
    version_->setText(QString::fromUtf8("Brindlow・CE v2.40-1"));
    clock_ = placed<QLabel>(this, 1005, 4, 32, 148, 10);
    // The title of this box names the file being printed: the onFile handler sets it, and tick
    // clears it after the scan.
    progress_ = placed<QGroupBox>(this, 0, 2, 42, 152, 16);
}

// The clock is kept by reference here and must outlive the window.
MainWindow::MainWindow(const platform::Clock& clock) : clock_(clock), cleanup_(clock)
{
    setObjectName("PrtMainClass");
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    move(0, 0);
    panel_ = new StatusPanel(this);
    // The panel's size and a caption's height.
    resize(panel_->width(), panel_->height() + style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // Only the interval; Program::start sets the timer going once everything else stands.
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    connect(panel_->settingsButton(), &QPushButton::clicked, this, [this] {
        // The dialog can live on the stack because runModal returns only after it has closed.
        SettingsDialog d(this);
        runModal(d);
    });
    connect(panel_->bluetoothButton(), &QPushButton::clicked, this, [this] {
        BluetoothDialog d(this);
        runModal(d);
    });
    // Called from within printer_.scan, while tick is still running.
    printer_.onFile([this](const std::string& name, long labels) {
        panel_->progress()->setTitle(QString::fromUtf8("印刷中：%1（%2枚）").arg(q(name)).arg(labels));
        // Lets the title be painted in the middle of a scan. User input waits, so that a click
        // cannot open a dialog inside the scan.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::tick()
{
    const platform::LocalTime t = clock_.now();
    char text[32];
    // 16 characters with a four-digit year; snprintf keeps anything longer within the buffer.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    panel_->clock()->setText(QString::fromLatin1(text));
    // Asked for anew at every tick, and the same values serve the clean-up and the scan.
    const printing::Settings s = printing::currentSettings();
    cleanup_.tick(s);
    // No scan overlaps another; a long print delays the next.
    const bool running = timer_.isActive();
    timer_.stop();
    printer_.scan(s);
    panel_->progress()->setTitle(QString());
    // Restarted only if it was running, so a direct call of tick leaves a stopped timer stopped.
    // The full second counts from the end of the scan.
    if (running) timer_.start(kTickMs);
}

void MainWindow::runModal(QDialog& dialog)
{
    // exec runs an event loop of its own in which the timer would go on firing, and files would be
    // printed while their settings are being changed.
    const bool running = timer_.isActive();
    timer_.stop();
    dialog.exec();
    if (running) timer_.start(kTickMs);
}

void MainWindow::bringForward()
{
    ++raised_;
    // The window is minimised after the start, so it must be restored before raising and
    // activating it can show anything.
    showNormal();
    raise();
    activateWindow();
}

// --- the program ----------------------------------------------------------------

Program::Program(Options options) : options_(std::move(options))
{
    // An empty folder and a null clock stand for the defaults; past this point both are set.
    if (options_.lockFolder.empty()) options_.lockFolder = platform::dde::runtimeFolder();
    if (!options_.clock) options_.clock = &platform::SystemClock::instance();
}

Program::~Program()
{
    // Covers a Program that is dropped while running. Without a window, start never came as far as
    // the server or the timer.
    if (!finished_ && window_) finish(0);
}

std::optional<int> Program::start()
{
    LibInit();
    instance_ = std::make_unique<platform::dde::Service>(kLockName, options_.lockFolder);
    switch (instance_->claim()) {
    case platform::dde::Service::Claim::Failed:
        say(kErrorTitle, kAlreadyRunning);
        instance_.reset();
        // Keeps finish and the destructor from running the exit steps for a start that began
        // nothing.
        finished_ = true;
        return 0;
    case platform::dde::Service::Claim::Running:
        // The first instance serves on: this start stopped nothing and
        // tells the PC nothing, or the PC would take the handheld for
        // ended while it runs.
        say(kTitle, kAlreadyRunning, platform::ui::Icon::Information);
        // Reaches the handler that the first instance set with onExecute, which brings its window
        // forward.
        platform::dde::Service::execute(options_.lockFolder, kRaise);
        instance_.reset();
        finished_ = true;
        return -1;
    case platform::dde::Service::Claim::First:
        break;
    }
    fonts::LoadResult loaded = fonts::loadFonts();
    if (!loaded.ok) {
        settings::trace("Pocketlay", "fonts: %s", loaded.reason.c_str());
        say(kErrorTitle, loaded.error);
        // No window exists yet, which is why finish tests window_ before it stops the timer.
        return finish(-1);
    }
    fonts_ = std::move(loaded.tables);
    // Printing keeps a pointer to this member, so fonts_ must be filled before and stay in place
    // until finish passes null.
    printing::setRoadFonts(&fonts_);
    window_ = std::make_unique<MainWindow>(*options_.clock);
    instance_->onExecute([this](const std::string& command) {
        // window_ is tested because finish drops the window before the service.
        if (command == kRaise && window_) window_->bringForward();
    });
    window_->show();
    // Built once per run: a terminal number changed in the dialog reaches this header at the next
    // start.
    header_ = protocol::makeHeader(settings::number(settings::kMachineNo));
    window_->showMinimized();
    FRN_StartServer(window_.get());
    FRN_ServerIsRun(header_, 1);
    // Last, so that the first scan finds fonts, window and server ready.
    window_->timer().start(kTickMs);
    return std::nullopt;
}

int Program::finish(int result)
{
    // A second call, such as one after run has already finished, only hands its result back.
    if (finished_) return result;
    finished_ = true;
    // First of all, so that no scan begins while the parts it uses are taken down.
    if (window_) window_->timer().stop();
    FRN_StopServer();
    // State 2 tells the PC that the program has ended, against the 1 reported at the start.
    FRN_ServerIsRun(header_, 2);
    printing::closePortable();
    // Takes the pointer to fonts_ back before the Program and its tables go.
    printing::setRoadFonts(nullptr);
    window_.reset();
    // Released last: until then a new start still finds this instance and does not run beside one
    // that is closing.
    instance_.reset();
    return result;
}

int run(int argc, char** argv)
{
    // Declared before the Program and so destroyed after it, because widgets must not outlive the
    // application object.
    QApplication app(argc, argv);
    // The device's own portable printer kit: Bluetooth RFCOMM and rfkill.
    printing::setPortableKit(&printing::deviceKit());
    Program program({});
    // A value means that start has ended the program itself; the event loop is then never entered.
    if (const std::optional<int> ended = program.start()) return *ended;
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, [] { QApplication::quit(); });
    // The loop's exit code passes through finish and becomes the program's result.
    return program.finish(QApplication::exec());
}

}  // namespace handheld::pocketlay
