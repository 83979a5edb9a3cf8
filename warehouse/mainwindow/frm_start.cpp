/*
 * Runs the login screen: checks the user ID and password, then plays a short start sequence and
 * opens the main window. A login attempt goes through cmd_CheckIn_Click, which either ends in
 * refuse or fills users::loginUser() and starts Timer1. From there onStartupTick counts the steps
 * up to accept(). The same dialog serves a change of user and then leaves the existing main window
 * alone. Tmr_fail is separate from that sequence and takes a refusal's message off the screen
 * again.
 */
#include "warehouse/mainwindow/frm_start.h"

#include "platform/ui/screen.h"
#include "platform/ui/units.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/startup.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/mainwindow/fonts.h"
#include "warehouse/mainwindow/frm_sys.h"
#include "warehouse/mainwindow/icons.h"
#include "warehouse/users/person.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <tuple>

namespace mainwindow {
namespace {

using kit::ControlKind;
using kit::face::kGothic;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Label, .name = "Label2", .caption = "ユーザーID：", .rect = {585, 2370, 1620, 255}, .font = {.face = kGothic, .points = 9.75}, .align = kRight},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "パスワード：", .rect = {585, 2730, 1620, 255}, .font = {.face = kGothic, .points = 9.75}, .align = kRight},
    {.kind = ControlKind::Label, .name = "Label1", .rect = {585, 3720, 4935, 180}, .font = {.face = kGothic, .points = 9}, .start = kit::StartState::Hidden},
    {.kind = ControlKind::TextBox, .name = "edt_UserID", .rect = {3570, 2340, 1515, 330}, .font = {.face = kGothic, .points = 11.25}, .limit = 16},
    {.kind = ControlKind::Password, .name = "edt_UsePsw", .rect = {3570, 2700, 1515, 330}, .font = {.face = kGothic, .points = 11.25}, .limit = 10},
    {.kind = ControlKind::Button, .name = "cmd_CheckIn", .rect = {2205, 3120, 1200, 315}},
    {.kind = ControlKind::Button, .name = "cmd_Exit", .rect = {3885, 3120, 1200, 315}},
    {.kind = ControlKind::Progress, .name = "Xbar", .rect = {600, 3540, 6075, 105}, .start = kit::StartState::Hidden},
};
// clang-format on

const kit::Handler<Frm_start> kHandlers[] = {
    {"cmd_CheckIn", &Frm_start::cmd_CheckIn_Click},
    {"cmd_Exit", &Frm_start::cmd_Exit_Click},
};

QFont gothic(double points)
{
    return japaneseFont(kGothic, points);
}

// One clock for all login windows, returned by reference so that setClock can replace it. The
// pause after refusals is measured on it; a steady clock does not jump when the system time is
// changed.
Frm_start::Clock& clock()
{
    static Frm_start::Clock c = [] { return std::chrono::steady_clock::now(); };
    return c;
}

}  // namespace

std::span<const kit::ControlSpec> Frm_start::controlTable()
{
    return kControls;
}

void Frm_start::setClock(Clock c)
{
    clock() = c ? std::move(c) : [] { return std::chrono::steady_clock::now(); };
}

// Whether this is a change of user is settled here, from the login user at construction. It cannot
// be asked later: cmd_CheckIn_Click fills in the ID before onStartupTick has to decide about the
// main window.
Frm_start::Frm_start(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), switchMode_(!users::loginUser().id.empty())
{
    InstallFaceSubstitutions();
    setObjectName("Frm_start");
    setFont(gothic(9));
    setFixedSize(kit::TwipsRect{0, 0, 7440, 4710}.pixels().size());

    const kit::ControlMap controls = kit::BuildControls(*this, kControls);
    Label1 = &controls.get<QLabel>("Label1");
    Label2 = &controls.get<QLabel>("Label2");
    Label3 = &controls.get<QLabel>("Label3");
    edt_UserID = &controls.get<QLineEdit>("edt_UserID");
    edt_UsePsw = &controls.get<QLineEdit>("edt_UsePsw");
    cmd_CheckIn = &controls.get<QPushButton>("cmd_CheckIn");
    cmd_Exit = &controls.get<QPushButton>("cmd_Exit");
    Xbar = &controls.get<QProgressBar>("Xbar");

    for (const auto& [b, tip, picture] : {std::tuple{cmd_CheckIn, "ログイン", LoginCommand::CheckIn},
                                          std::tuple{cmd_Exit, "終了", LoginCommand::Exit}}) {
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        // The picture as high as the command leaves room for.
        const int side = std::max(8, b->height() - 4);
        b->setIcon(QIcon(QPixmap::fromImage(loginPicture(picture, side))));
        b->setIconSize(QSize(side, side));
    }
    kit::ConnectHandlers<Frm_start>(controls, *this, kHandlers);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(5);
    connect(Timer1, &QTimer::timeout, this, &Frm_start::onStartupTick);
    Tmr_fail = new QTimer(this);
    Tmr_fail->setObjectName("Tmr_fail");
    Tmr_fail->setInterval(10);
    connect(Tmr_fail, &QTimer::timeout, this, &Frm_start::onMessageTick);

    new platform::ui::FocusHighlight(this);
    new platform::ui::KeyPreview(this, [this](int key, Qt::KeyboardModifiers) { return previewKey(key); });
    // Centred across, a little above the middle.
    platform::ui::centerOnScreen(this, 960);
    edt_UserID->setFocus();
}

Frm_start::~Frm_start() = default;

void Frm_start::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1f, 0x3c, 0x88));
    g.setColorAt(1, QColor(0xd8, 0xe4, 0xf8));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    p.setFont(gothic(24));
    p.drawText(QRect(0, 30, width(), 60), Qt::AlignCenter, QStringLiteral("【VUZOZIZⅡ】"));
    p.setFont(gothic(10));
    p.drawText(QRect(0, 90, width(), 24), Qt::AlignCenter, QStringLiteral("倉庫管理システム"));
}

// The user ID stays and only the password is emptied, so a typing error there costs one field.
// Stopping Timer1 keeps the start sequence from running behind a refusal.
void Frm_start::refuse(const char* message)
{
    Label1->setText(message);
    Label1->show();
    Tmr_fail->start();
    edt_UsePsw->clear();
    Timer1->stop();
}

void Frm_start::cmd_CheckIn_Click()
{
    // Refusals in a row earn a pause that doubles each time, so that
    // passwords cannot be tried at the speed of the keyboard.
    const auto now = clock()();
    // An attempt inside the pause is turned away before CheckUser and is not counted, so pressing
    // on neither lengthens the pause nor raises refusals_.
    if (now < pausedUntil_) {
        refuse(kPaused);
        return;
    }
    users::Cls_Person& p = *person_;
    const std::string id = edt_UserID->text().toStdString();
    p.UserId = id;
    p.Password = edt_UsePsw->text().toStdString();
    if (p.CheckUser() < 1) {
        ++refusals_;
        if (refusals_ >= kFreeAttempts) {
            // The exponent is 0 at refusal number kFreeAttempts and stops at 5, giving 1, 2, 4, 8,
            // 16 and then 32 seconds, each cut to kLongestPause if that is shorter. The limit of 5
            // also keeps the shift small however long the row of refusals gets.
            const auto pause = std::chrono::seconds(1LL << std::min(refusals_ - kFreeAttempts, 5));
            pausedUntil_ = now + std::min<std::chrono::seconds>(pause, kLongestPause);
        }
        refuse(kRefused);
        return;
    }
    refusals_ = 0;
    users::LoginUser& user = users::loginUser();
    user.level = p.GetPri();
    user.id = id;
    p.UserId = id;
    user.name = frame::NthField(p.GetUserInfo(), 1, "\t");
    p.Password.clear();

    Xbar->show();
    // Counting starts afresh, as onStartupTick goes by exact tick numbers and a count already past
    // 145 would miss them.
    startupTicks_ = 0;
    Timer1->start();
    Label1->setText(kStarting);
    for (QWidget* w : std::initializer_list<QWidget*>{edt_UserID, edt_UsePsw, Label2, Label3, cmd_CheckIn, cmd_Exit})
        w->hide();
}

void Frm_start::cmd_Exit_Click()
{
    // With a user logged in the dialog lies over a running program: closing the main window asks
    // its usual question, and a No leaves this dialog open.
    if (!users::loginUser().id.empty()) {
        if (Frm_sys* main = Frm_sys::instance()) main->close();
        return;
    }
    frame::ExitProgram();
    close();
}

void Frm_start::onStartupTick()
{
    // Adding 0.5 to a number from 0 up to 1 and cutting the fraction gives 0 or 1 at random, so
    // the bar does not measure progress.
    Xbar->setValue(static_cast<int>(QRandomGenerator::global()->generateDouble() + 0.5));
    const std::int16_t before = startupTicks_;
    startupTicks_ = static_cast<std::int16_t>(startupTicks_ + 1);
    // The count is taken ahead of this tick, so 19 means the 20th. At 5 ms a tick the text appears
    // after about 0.1 s and the main window after about 0.7 s at the earliest.
    if (before == 19) {
        Label1->show();
    } else if (before == 144) {
        if (!switchMode_) {
            // No parent is given, so the main window outlives this dialog; it deletes itself when
            // closed.
            auto* main = new Frm_sys;
            main->show();
        }
    } else if (before == 145) {
        Label1->hide();
        Timer1->stop();
        // The screen stays a moment after its text goes, on a timer: the
        // main window keeps painting meanwhile.
        QTimer::singleShot(kClosingPause, this, [this] { accept(); });
    }
}

void Frm_start::onMessageTick()
{
    messageTicks_ = static_cast<std::int16_t>(messageTicks_ + 1);
    if (messageTicks_ > 180) {
        Label1->hide();
        messageTicks_ = 0;
        Tmr_fail->stop();
    }
}

// Returns whether the key is used up here. The password box comes first, since Enter there logs in
// while Enter elsewhere only moves the focus on.
bool Frm_start::previewKey(int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The window does not see the password box's keys: Enter there logs
    // in, F1 and Esc do nothing.
    if (edt_UsePsw->hasFocus()) {
        if (enter) cmd_CheckIn_Click();
        return enter || key == Qt::Key_Escape || key == Qt::Key_F1;
    }
    if (key == Qt::Key_F1) {
        cmd_CheckIn_Click();
        return true;
    }
    if (key == Qt::Key_Escape) {
        cmd_Exit_Click();
        return true;
    }
    if (enter) {
        // On the commands too: Enter moves on, as Tab does.
        focusNextChild();
        return true;
    }
    return false;
}

void Frm_start::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter are the window's own (see eventFilter), never the
    // dialog's reject or default button.
    event->accept();
}

}  // namespace mainwindow
