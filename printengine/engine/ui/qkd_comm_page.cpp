// The communication page of a QKD printer: its connection settings shown
// and read back with their checks, the items enabled by the protocol, the
// local address list, the search that lists the printers by name, and the
// port fields unlocked by five quick clicks on their captions.
#include "link_seams.h"
#include "qkd.h"
#include "qkd_dialogs.h"

#include "printengine/builtin.h"
#include "qkd_items.h"
#include "qkd_search.h"
#include "ui_state.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <array>
#include <cstdio>

namespace printengine {
namespace proto = protocols::qkd;
using namespace qkd_ui;
using namespace qkd_comm_item;

namespace {

constexpr std::int16_t kYes = 6;
constexpr std::uint16_t kMsgOutOfRange = 40329, kAskNoIdentity = 40338, kAskNoMask = 40339, kAskUnlock = 50042,
                        kAskLptFailed = 50044;
constexpr std::uint32_t kClickGap = 700;
constexpr int kClicksToUnlock = 5;
constexpr const char* kStateName = "qkdCommPageState";

// What the page keeps from its initialisation to its destruction.
class PageState final : public QObject {
public:
    explicit PageState(QObject* page) : QObject(page) { setObjectName(kStateName); }
    std::vector<proto::FoundPrinter> found;
    std::vector<platform::net::InterfaceAddress> local;
    std::vector<QkdPortPrinter> usb, lpt;
    std::uint16_t printerIndex = 0, type = 0;
    struct Clicks {
        int count = 0;
        std::uint32_t last = 0;
    };
    std::array<Clicks, 2> clicks;
};

PageState* stateOf(void* dialog)
{
    return w(dialog)->findChild<PageState*>(kStateName, Qt::FindDirectChildrenOnly);
}

struct ProtocolButton {
    int item;
    std::uint16_t protocol;
};
// Read in this order: the first checked one counts, UDP when none is.
constexpr ProtocolButton kProtocolButtons[] = {
    {Usb, proto::protocol::Usb}, {Lpt, proto::protocol::Lpt}, {Ecp, proto::protocol::Ecp}, {Udp, proto::protocol::Udp}};

std::uint16_t chosenProtocol(void* d)
{
    for (const ProtocolButton& b : kProtocolButtons)
        if (checked(d, b.item)) return b.protocol;
    return proto::protocol::Udp;
}

int buttonOf(std::uint16_t protocol)
{
    for (const ProtocolButton& b : kProtocolButtons)
        if (b.protocol == protocol) return b.item;
    return Udp;
}

// The items each protocol enables; the port fields and the mask stay
// locked whatever the protocol.
struct Enabling {
    int item;
    std::uint16_t protocol;  // enabled only for it
};
constexpr Enabling kEnabling[] = {{Search, proto::protocol::Udp},        {PrinterAddress, proto::protocol::Udp},
                                  {Identity, proto::protocol::Udp},      {NoMask, proto::protocol::Udp},
                                  {LocalAddress, proto::protocol::Udp},  {EcpPort, proto::protocol::Ecp},
                                  {EcpPortUpDown, proto::protocol::Ecp}, {UsbQueue, proto::protocol::Usb},
                                  {LptQueue, proto::protocol::Lpt},      {LptMode, proto::protocol::Lpt}};
constexpr int kAlwaysLocked[] = {Mask, PrinterPort, PrinterPortUpDown, LocalPort, LocalPortUpDown};

void QKD3K_EnableCommControls(void* d)
{
    const std::uint16_t p = chosenProtocol(d);
    LogFnV("IF", "QKD3000_ConfigDlgControls(%lX, %lX)...",
           static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(d)), static_cast<unsigned long>(p));
    for (const Enabling& e : kEnabling) ui::enableItem(w(d), e.item, e.protocol == p);
    for (int id : kAlwaysLocked) ui::enableItem(w(d), id, false);
}

// A queue list's name: the text before "[", without blanks around it.
std::string queueName(const std::string& text)
{
    std::string s = text.substr(0, text.find('['));
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void fillPortPrinters(void* d, int id, std::vector<QkdPortPrinter>& list, std::uint16_t type, std::uint16_t protocol)
{
    list = QKD3K_GetPortPrinters(type, protocol);
    if (QComboBox* c = combo(d, id)) {
        const QString kept = c->currentText();
        c->clear();
        for (const QkdPortPrinter& p : list) c->addItem(QString::fromStdString(qkdPortPrinterText(p)));
        c->setEditText(kept);
    }
}

void showLocalAddresses(void* d, PageState& st, std::uint32_t current)
{
    QComboBox* c = combo(d, LocalAddress);
    if (!c) return;
    const QSignalBlocker quiet(c);
    c->clear();
    st.local = qkdLocalAddressTable();
    int chosen = -1;
    for (const platform::net::InterfaceAddress& a : st.local) {
        if (a.address == current) {
            chosen = c->count();
            setAddress(d, Mask, a.mask);
        }
        c->addItem(QString::fromStdString(proto::dottedAddress(a.address)));
    }
    c->addItem(QString::fromUtf8(kQkdAutoAddress));
    if (current == 0) {
        chosen = c->count() - 1;
        ui::setItemText(w(d), Mask, "");
    }
    c->setCurrentIndex(chosen);
}

void localAddressChosen(void* d)
{
    PageState* st = stateOf(d);
    const std::optional<int> i = ui::comboSelection(w(d), LocalAddress);
    if (st && i && *i >= 0 && std::size_t(*i) < st->local.size())
        setAddress(d, Mask, st->local[std::size_t(*i)].mask);
    else
        ui::setItemText(w(d), Mask, "");
}

void searchClicked(void* d)
{
    const bool search = checked(d, Search);
    ui::enableItem(w(d), Identity, search);
    ui::enableItem(w(d), NoMask, search);
    ui::enableItem(w(d), PrinterAddress, !search);
    PageState* st = stateOf(d);
    if (st && search && chosenProtocol(d) == proto::protocol::Udp) {
        st->found.clear();
        QKD3K_SearchForDialog(d, &st->found);
    }
}

// Five clicks on a port's caption, each within 700 ms of the one before,
// unlock that port after a yes.
void captionClicked(void* d, int caption)
{
    PageState* st = stateOf(d);
    if (!st || chosenProtocol(d) != proto::protocol::Udp) return;
    PageState::Clicks& k = st->clicks[caption == PrinterPortLabel ? 0 : 1];
    const std::uint32_t now = linkClock().ticks();
    k.count = k.count > 0 && now - k.last <= kClickGap ? k.count + 1 : 1;
    k.last = now;
    if (k.count < kClicksToUnlock) return;
    k.count = 0;
    if (ConfirmMessageFnSW(d, kAskUnlock, "", 0) != kYes) return;
    const bool printer = caption == PrinterPortLabel;
    ui::enableItem(w(d), printer ? PrinterPort : LocalPort, true);
    ui::enableItem(w(d), printer ? PrinterPortUpDown : LocalPortUpDown, true);
}

void protocolClicked(void* d)
{
    QKD3K_EnableCommControls(d);
    if (chosenProtocol(d) == proto::protocol::Udp)
        QKD3000_CommDlgProc(d, qkd_dlg::Command, qkd_dlg::command(Search), 0);
}

// An up-down control sets its buddy's number.
struct UpDown {
    int item, buddy;
    int low, high;
    bool hex;
};
constexpr UpDown kUpDowns[] = {{PrinterPortUpDown, PrinterPort, 1, 65535, false},
                               {LocalPortUpDown, LocalPort, 1, 65535, false},
                               {EcpPortUpDown, EcpPort, 0x200, 0xFFF8, true}};

std::string ecpText(long port)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04lx", port);
    return text;
}

void initialise(void* d, std::intptr_t parameter)
{
    delete stateOf(d);
    auto* st = new PageState(w(d));
    for (const UpDown& u : kUpDowns)
        if (auto* s = qobject_cast<QAbstractSlider*>(ui::dialogItem(w(d), u.item))) s->setRange(u.low, u.high);
    st->printerIndex = static_cast<std::uint16_t>(parameter & 0xFFFF);
    st->type = static_cast<std::uint16_t>((parameter >> 16) & 0xFFFF);
    proto::QkdPortSettings s;
    QKD3K_LoadSettingsFnSW(&s, st->printerIndex, st->type);
    fillPortPrinters(d, UsbQueue, st->usb, st->type, proto::protocol::Usb);
    fillPortPrinters(d, LptQueue, st->lpt, st->type, proto::protocol::Lpt);
    if (QComboBox* c = combo(d, LptMode)) {
        c->clear();
        for (const proto::LptMode& m : proto::kLptModes) c->addItem(QString::fromUtf8(m.name));
    }
    QKD3000_SetCommDlgControls(d, s);
    // The sockets need no start here: nothing can fail before the search.
    showLocalAddresses(d, *st, s.localAddress);
    QKD3000_CommDlgProc(d, qkd_dlg::Command, qkd_dlg::command(buttonOf(s.protocol)), 0);
}

int refuse(void* d, const char* what)
{
    ErrorMessageBFnV(d, kMsgOutOfRange, YvText(what));
    return 0;
}

// The LPT settings tried on a context of their own; false when they fail
// and the user does not want them anyway.
bool lptSettingsAccepted(void* d, const proto::QkdPortSettings& s)
{
    QkdContext trial;
    proto::QkdPortSettings copy = s;
    QKD3K_ApplySettings(&trial, &copy);
    const bool opened = QKD3K_OnInit(&trial, uiState().condition.type, 0) == 0;
    const std::uint16_t message = QKD3000GetPrintErrorFnUW(&trial);
    QKD3K_ExitContext(&trial);
    if (opened) return true;
    ErrorMessageBFnV(d, message, 0);
    return ConfirmMessageFnSW(d, kAskLptFailed, "", 0) == kYes;
}

}  // namespace

QWidget* QKD3K_CreateCommPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    addGroup<QRadioButton>(page, layout, Udp, 4);
    for (int id : {Search, NoMask}) add<QCheckBox>(page, layout, id);
    for (int id : {Identity, LocalAddress, UsbQueue, LptQueue, LptMode}) {
        auto* c = add<QComboBox>(page, layout, id);
        c->setEditable(id == Identity || id == UsbQueue || id == LptQueue);
    }
    for (int id : {PrinterAddress, Mask, PrinterPort, LocalPort, EcpPort}) add<QLineEdit>(page, layout, id);
    for (const UpDown& u : kUpDowns) {
        auto* s = add<QScrollBar>(page, layout, u.item);
        QObject::connect(s, &QScrollBar::valueChanged, page,
                         [page, u](int v) { ui::setItemText(page, u.buddy, u.hex ? ecpText(v) : std::to_string(v)); });
    }
    for (int id : {PrinterPortLabel, LocalPortLabel}) add<QPushButton>(page, layout, id)->setFlat(true);
    // The page's own controls report to its procedure, as the host's would.
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        const int id = b->property(ui::kControlIdProperty).toInt();
        QObject::connect(b, &QAbstractButton::clicked, page,
                         [page, id] { QKD3000_CommDlgProc(page, qkd_dlg::Command, qkd_dlg::command(id), 0); });
    }
    QObject::connect(combo(page, LocalAddress), &QComboBox::activated, page, [page] {
        QKD3000_CommDlgProc(page, qkd_dlg::Command, qkd_dlg::command(LocalAddress, qkd_dlg::SelectionChanged), 0);
    });
    return page;
}

int QKD3000_CommDlgProc(void* dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
        case qkd_dlg::InitDialog:
            initialise(dialog, lParam);
            return 1;
        case qkd_dlg::Destroy:
            delete stateOf(dialog);
            return 1;
        case qkd_dlg::Command:
            break;
        default:
            return 0;
    }
    const int item = static_cast<int>(wParam & 0xFFFF);
    const unsigned notification = static_cast<unsigned>(wParam >> 16);
    if (item == LocalAddress && notification == qkd_dlg::SelectionChanged) {
        localAddressChosen(dialog);
        return 1;
    }
    if (notification != qkd_dlg::Clicked) return 0;
    switch (item) {
        case Udp:
        case Ecp:
        case Lpt:
        case Usb:
            protocolClicked(dialog);
            return 1;
        case Search:
            searchClicked(dialog);
            return 1;
        case PrinterPortLabel:
        case LocalPortLabel:
            captionClicked(dialog, item);
            return 1;
        default:
            return 0;
    }
}

int QKD3000_SetCommDlgControls(void* d, proto::QkdPortSettings& s)
{
    // The ECP connection is refused: its settings open, and are kept, as LPT.
    if (s.protocol == proto::protocol::Ecp) s.protocol = proto::protocol::Lpt;
    ui::checkRadio(w(d), Udp, Usb, buttonOf(s.protocol));
    setAddress(d, PrinterAddress, s.printerAddress);
    setNumber(d, PrinterPort, s.printerPort);
    setAddress(d, LocalAddress, s.localAddress, true);
    setAddress(d, Mask, s.subnetMask, true);
    setNumber(d, LocalPort, s.localPort);
    ui::setItemText(w(d), Identity, s.identity);
    const bool search = s.udpOptions & proto::udpopt::Search;
    ui::checkItem(w(d), Search, search);
    ui::enableItem(w(d), Identity, search);
    ui::enableItem(w(d), PrinterAddress, !search);
    ui::checkItem(w(d), NoMask, s.udpOptions & proto::udpopt::NoMask);
    ui::setItemText(w(d), EcpPort, ecpText(long(s.ecpPort)));
    ui::setItemText(w(d), UsbQueue, s.usbPrinterName);
    ui::setItemText(w(d), LptQueue, s.lptPrinterName);
    ui::setComboSelection(w(d), LptMode, s.lptMode < proto::kLptModes.size() ? int(s.lptMode) : -1);
    return 1;
}

int QKD3000_GetCommDlgControls(void* d, proto::QkdPortSettings& s)
{
    std::uint16_t protocol = chosenProtocol(d);
    if (protocol == proto::protocol::Ecp) protocol = proto::protocol::Lpt;
    const long printerPort = numberOf(d, PrinterPort).value_or(0), localPort = numberOf(d, LocalPort).value_or(0);
    const std::uint32_t printerAddress = addressOf(d, PrinterAddress), localAddress = addressOf(d, LocalAddress),
                        mask = addressOf(d, Mask);
    const long ecp = numberOf(d, EcpPort, 16).value_or(0);
    const std::string identity = queueName(textOf(d, Identity));
    const std::uint32_t options =
        (checked(d, Search) ? proto::udpopt::Search : 0) | (checked(d, NoMask) ? proto::udpopt::NoMask : 0);
    const std::string lptName = queueName(textOf(d, LptQueue));
    const int lptMode = ui::comboSelection(w(d), LptMode).value_or(-1);
    proto::QkdPortSettings taken = s;
    taken.protocol = protocol;
    taken.printerPort = static_cast<std::uint16_t>(printerPort);
    taken.localPort = static_cast<std::uint16_t>(localPort);
    taken.printerAddress = printerAddress;
    taken.localAddress = localAddress;
    taken.subnetMask = mask;
    taken.udpOptions = options;
    taken.identity = identity.substr(0, proto::kIdentityCapacity - 1);
    taken.ecpPort = static_cast<std::uint32_t>(ecp);
    if (protocol == proto::protocol::Udp) {
        const auto port = [](long p) { return p >= 1 && p <= 65534; };
        if (!port(printerPort) || !port(localPort)) return refuse(d, "Port");
        if (!(options & proto::udpopt::Search) && (printerAddress == 0 || printerAddress == 0xFFFFFFFFu))
            return refuse(d, "IP");
        if ((options & proto::udpopt::Search) && identity.empty() &&
            ConfirmMessageFnSW(d, kAskNoIdentity, "", 0) != kYes)
            return 0;
        if (localAddress != 0 && mask == 0 && ConfirmMessageFnSW(d, kAskNoMask, "", 0) != kYes) return 0;
    }
    if (protocol == proto::protocol::Usb) taken.usbPrinterName = queueName(textOf(d, UsbQueue));
    if (protocol == proto::protocol::Lpt) {
        taken.lptPrinterName = lptName;
        if (lptMode >= 0) taken.lptMode = static_cast<std::uint32_t>(lptMode);
        if (!lptSettingsAccepted(d, taken)) return 0;
    }
    s = taken;
    return 1;
}

int qkdStoreCommPage(void* d)
{
    const PageState* st = stateOf(d);
    if (!st) return 0;
    proto::QkdPortSettings s;
    QKD3K_LoadSettingsFnSW(&s, st->printerIndex, st->type);
    if (!QKD3000_GetCommDlgControls(d, s)) return 0;
    QKD3K_SaveSettingsFnV(&s, st->printerIndex, st->type);
    QKD3K_GetDefaultContext()->udpOptions &= ~proto::udpopt::Found;
    return 1;
}

int QKD3K_SearchForDialog(void* d, std::vector<proto::FoundPrinter>* result)
{
    QComboBox* box = combo(d, Identity);
    const QString kept = box ? box->currentText() : QString();
    if (box) {
        box->clear();
        box->setEditText(kept);
    }
    if (!result) return 0;
    SetWaitCursorFnV(1);
    QkdSearchRequest r = qkdSearchSettings();
    r.localAddress = addressOf(d, LocalAddress);
    r.subnetMask = checked(d, NoMask) ? 0 : addressOf(d, Mask);
    r.localPort = static_cast<std::uint16_t>(numberOf(d, LocalPort).value_or(0) + proto::kSearchPortOffset);
    const int found = QKD3K_BroadcastSearch(*result, r, true);
    if (box)
        for (const proto::FoundPrinter& p : *result)
            box->addItem(QString::fromStdString(p.name + " [" + proto::dottedAddress(p.address) + "]"));
    if (box) box->setEditText(kept);
    SetWaitCursorFnV(0);
    return found;
}

QWidget* startQkdCommPage(QWidget* host, std::uint16_t printerIndex, std::uint16_t type)
{
    QWidget* page = QKD3K_CreateCommPage(host);
    QKD3000_CommDlgProc(page, qkd_dlg::InitDialog, 0, qkd_dlg::initParameter(printerIndex, type));
    return page;
}

int storeQkdCommPage(QWidget* page)
{
    return qkdStoreCommPage(page);
}

void endQkdCommPage(QWidget* page)
{
    QKD3000_CommDlgProc(page, qkd_dlg::Destroy, 0, 0);
}

void closeQkdLink()
{
    QKD3K_ClosePort(QKD3K_GetDefaultContext());
}

std::shared_ptr<QkdContext> qkdContextOfCommPage(QWidget* page)
{
    const PageState* st = stateOf(page);
    if (!st) return nullptr;
    proto::QkdPortSettings s;
    QKD3K_LoadSettingsFnSW(&s, st->printerIndex, st->type);
    if (!QKD3000_GetCommDlgControls(page, s)) return nullptr;
    std::shared_ptr<QkdContext> c(new QkdContext, [](QkdContext* gone) {
        QKD3K_ExitContext(gone);
        delete gone;
    });
    c->printerType = st->type;
    c->printerIndex = st->printerIndex;
    QKD3K_ApplySettings(c.get(), &s);
    return c;
}

QkdLinkTarget qkdLinkTarget(const QkdContext& c)
{
    return {.type = c.printerType, .printerIndex = c.printerIndex, .protocol = c.protocol,
            .printerPort = c.printerPort, .printerAddress = c.printerAddress};
}

int qkdConfigDialog(QWidget* owner, QkdContext* c)
{
    return QKD3000_ConfigDialog(nullptr, owner, c);
}

}  // namespace printengine
