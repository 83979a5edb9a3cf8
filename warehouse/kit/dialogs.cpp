#include "warehouse/kit/dialogs.h"

#include "platform/ui/screen.h"
#include "platform/ui/units.h"
#include "warehouse/kit/input.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace kit {
namespace {

using platform::ui::pixelsFromTwips;

// Positions and sizes are the screens' own, in twips.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width), pixelsFromTwips(height));
}

QFont gothic(const char* face, double points, bool bold = false)
{
    QFont f(QString::fromUtf8(face));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace

Frm_ProgressDialog::Frm_ProgressDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("Frm_ProgressDialog");
    setWindowTitle("処理中．．．");
    // A title without a close box; the system menu has no "Close".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(pixelsFromTwips(4680), pixelsFromTwips(2115));
    Label1 = new QLabel("少々お待ち下さい。", this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(gothic("ＭＳ Ｐゴシック", 12, true));
    place(Label1, 443, 390, 3795, 285);
    PB = new QProgressBar(this);
    PB->setObjectName("PB");
    PB->setRange(0, 100);
    PB->setValue(0);
    place(PB, 540, 930, 3615, 375);
    Cmd_Stop = new QPushButton("中止", this);
    Cmd_Stop->setObjectName("Cmd_Stop");
    Cmd_Stop->setFont(gothic("ＭＳ Ｐゴシック", 12, true));
    Cmd_Stop->setAutoDefault(false);
    place(Cmd_Stop, 1673, 1530, 1335, 435);
    Cmd_Stop->hide();
    connect(Cmd_Stop, &QPushButton::clicked, this, [this] { gFrm_Prog_Stop = true; });
    platform::ui::centerOnScreen(this);
    SubclassKeepFocus(*this);
    SwitchTimer(false);
    timersOff_ = true;
}

Frm_ProgressDialog::~Frm_ProgressDialog()
{
    switchOn();
}

void Frm_ProgressDialog::switchOn()
{
    if (!timersOff_) return;
    timersOff_ = false;
    SwitchTimer(true);
    UnsubclassKeepFocus(*this);
}

void Frm_ProgressDialog::offerStop()
{
    gFrm_Prog_Stop = false;
    Cmd_Stop->show();
}

void Frm_ProgressDialog::unload()
{
    unloading_ = true;
    switchOn();
    close();
}

void Frm_ProgressDialog::closeEvent(QCloseEvent* event)
{
    if (unloading_)
        event->accept();
    else
        event->ignore();
}

void Frm_ProgressDialog::keyPressEvent(QKeyEvent*) {}

std::string Frm_About::VersionOf(const std::string& title)
{
    const std::size_t open = title.find('(');
    const std::size_t close = open == std::string::npos ? open : title.find(')', open);
    return close == std::string::npos ? "Ver. 1.1" : title.substr(open, close - open + 1);
}

Frm_About::Frm_About(const std::string& mainWindowTitle, QWidget* parent) : QDialog(parent)
{
    setObjectName("Frm_About");
    setWindowTitle("バージョン情報");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(pixelsFromTwips(4920), pixelsFromTwips(2745));
    setFont(gothic("ＭＳ ゴシック", 9));
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::ui::toQColor(0xFFFAF2));
    setPalette(p);
    setAutoFillBackground(true);
    auto* description = new QLabel("現場用在庫管理システム", this);
    place(description, 1920, 180, 2800, 285);
    auto* product = new QLabel("VUZOZIZⅡ", this);
    QFont big = gothic("ＭＳ ゴシック", 20.25);
    big.setItalic(true);
    product->setFont(big);
    product->setStyleSheet("color: #FF8000;");
    product->setAlignment(Qt::AlignCenter);
    place(product, 1200, 510, 2310, 450);
    Lbl_Version = new QLabel(QString::fromStdString(VersionOf(mainWindowTitle)), this);
    Lbl_Version->setObjectName("Lbl_Version");
    Lbl_Version->setFont(gothic("Arial", 9.75));
    Lbl_Version->setAlignment(Qt::AlignCenter);
    place(Lbl_Version, 2200, 960, 2020, 285);
    Cmd_Confirm = new QPushButton("OK", this);
    Cmd_Confirm->setObjectName("Cmd_Confirm");
    place(Cmd_Confirm, 1928, 1650, 1065, 285);
    connect(Cmd_Confirm, &QPushButton::clicked, this, &QDialog::accept);
    SwitchTimer(false);
    timersOff_ = true;
    connect(this, &QDialog::finished, this, [this] {
        if (timersOff_) SwitchTimer(true);
        timersOff_ = false;
    });
}

Frm_About::~Frm_About()
{
    if (timersOff_) SwitchTimer(true);
}

}  // namespace kit
