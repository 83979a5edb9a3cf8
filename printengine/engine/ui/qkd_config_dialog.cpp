// The QKD configuration dialog, which holds the printer open for its
// whole life: firmware version, thermal-head usage, the configuration
// record with its range checks, the printer's automatic settings, tests,
// and the communication-settings dialog of the printer's own record.
#include "qkd.h"
#include "qkd_dialogs.h"
#include "qkd_items.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

namespace printengine {
namespace proto = protocols::qkd;
using namespace qkd_ui;

namespace {

constexpr std::int16_t kYes = 6;
constexpr std::uint16_t kMsgOutOfRange = 40329, kAskConfigDefaults = 50040, kAskCommDefaults = 50041;
constexpr const char* kNotAvailable = "N/A";

namespace item {
inline constexpr int Close = 1, Cancel = 2, Count = 19901, TestPrint = 19902, Send = 20832, Reload = 20833,
                     HeadUsage = 20834, Firmware = 20836, CommSpec = 20841, ResetUsage = 20842, CommReload = 21225,
                     CommWrite = 21226, CommDefaults = 20119;
}  // namespace item
constexpr std::size_t kHeadUsageSize = 4, kHeadDiagSize = 256;

// A static inside the function exists from its first use, whatever order the program's other
// statics are initialised in.
std::function<void(QDialog&, const char*)>& shownHook()
{
    static std::function<void(QDialog&, const char*)> hook;
    return hook;
}

// Runs a modal dialog: the test's hook once it is open.
int runModal(QDialog& dialog, const char* templateName)
{
    // The call is queued before exec() and runs once the dialog's event loop turns, so the hook
    // meets an open dialog. The captured references hold because this function stays in exec()
    // until the dialog closes.
    if (shownHook())
        QMetaObject::invokeMethod(
            &dialog, [&] { shownHook()(dialog, templateName); }, Qt::QueuedConnection);
    return dialog.exec();
}

// False both without an application object and with a plain QCoreApplication, as in a console
// program; widgets can't be created in either case.
bool haveApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// One button's work, under the wait cursor with message and system error
// cleared first; on failure the context's message with the step's name.
void runStep(QWidget* dialog, QkdContext* c, const char* step, bool closeSocket, const std::function<bool()>& work)
{
    // Clearing both first makes sure that a message found afterwards belongs to this step and not
    // to an earlier one.
    c->message = 0;
    c->systemError = 0;
    SetWaitCursorFnV(1);
    const bool ok = work();
    // The socket is closed whether or not the work succeeded. Callers that pass false keep it open
    // and close it themselves later.
    if (closeSocket) QKD3K_CloseSocket(c);
    SetWaitCursorFnV(0);
    // A null step name makes the failure silent, which testPrint uses.
    if (!ok && step) showStepFailure(dialog, QKD3000GetPrintErrorFnUW(c), step);
}

// The printer commands that are a single write.
struct WriteButton {
    int item;
    std::uint16_t command;
    const char* step;
    std::uint16_t ask = 0;       // the question first, when not 0
    const char* data = nullptr;  // two letters sent with the command
};
// Each row becomes a button of the configuration dialog, so a new single-write command needs only
// a new row. The click handlers keep references to these rows, which is why the table must outlive
// the dialog.
constexpr WriteButton kWriteButtons[] = {
    {.item = 19903, .command = proto::cmd::Feed, .step = "@Feed"},
    {.item = 19904, .command = proto::cmd::Stop, .step = "@Stop"},
    {.item = 19905, .command = proto::cmd::Cut, .step = "@Cut"},
    {.item = 20837, .command = proto::cmd::PeelAuto, .step = "@PeelAuto"},
    {.item = 20838, .command = proto::cmd::GapAuto, .step = "@GapAuto"},
    {.item = 20839, .command = proto::cmd::RibbonAuto, .step = "@RibbonAuto"},
    {.item = 20840, .command = proto::cmd::Defaults, .step = "@SetDefault", .ask = kAskConfigDefaults, .data = "PS"},
};

bool writeCommand(QkdContext* c, std::uint16_t command, const char* data = nullptr)
{
    // The length comes from strlen, so "PS" is sent as two bytes without the closing zero. Without
    // data the command goes out with an empty span.
    const std::span<const std::uint8_t> bytes =
        data ? std::span(reinterpret_cast<const std::uint8_t*>(data), std::strlen(data))
             : std::span<const std::uint8_t>();
    return QKD3K_ControlWrite(c, command, bytes) == 0;
}

QPushButton* addButton(QWidget* owner, QLayout* layout, int id, const std::function<void()>& pressed)
{
    auto* b = add<QPushButton>(owner, layout, id);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit field
    // could then press one, such as a write to the printer.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, owner, pressed);
    return b;
}

// Edits the printer's communication record. One table, kCommFields, builds the items, fills them
// and reads them back, so the three switches over the field kind must agree. start() has to
// succeed before the dialog is run, as it does the first read. No method here closes the socket;
// that is left to whoever opened the dialog.
class CommSpecDialog final : public QDialog {
public:
    CommSpecDialog(QWidget* owner, QkdContext* c) : QDialog(owner), c_(c)
    {
        auto* layout = new QVBoxLayout(this);
        for (const proto::CommField& f : proto::kCommFields) {
            switch (f.kind) {
                case proto::CommKind::Radio:
                    addGroup<QRadioButton>(this, layout, f.item, f.count);
                    break;
                case proto::CommKind::Check:
                    add<QCheckBox>(this, layout, f.item);
                    break;
                case proto::CommKind::Text:
                    // One character less than the field's size, so the record keeps a zero byte
                    // after the longest text.
                    add<QLineEdit>(this, layout, f.item)->setMaxLength(int(proto::kCommTextSize - 1));
                    break;
                // Addresses, numbers and hardware addresses all use a plain edit field; they
                // differ only in how show() and taken() convert the text.
                default:
                    add<QLineEdit>(this, layout, f.item);
                    break;
            }
        }
        addButton(this, layout, item::CommReload, [this] { reload(); });
        addButton(this, layout, item::CommWrite, [this] { write(); });
        addButton(this, layout, item::CommDefaults, [this] { defaults(); });
        // Ends the dialog with -1, the value QKD3K_CommSpecDialog also returns when the dialog
        // can't start.
        addButton(this, layout, item::Cancel, [this] { done(-1); });
        LoadDialogItemsFnV(kQkdCommSpecTemplate, this);
    }
    // Reads the printer's record; false (the failure shown) when it cannot.
    bool start()
    {
        // A null context fails without a message, since there is no context to take one from.
        if (!c_ || !read()) {
            if (c_) showStepFailure(this, QKD3000GetPrintErrorFnUW(c_), "@CommSpec");
            return false;
        }
        CenterDialogFnV(this, parentWidget());
        return true;
    }

private:
    bool read()
    {
        proto::CommSpec r{};
        c_->message = 0;
        c_->systemError = 0;
        SetWaitCursorFnV(1);
        // Any result from 0 up counts as success. After a failure the items keep what they showed
        // before.
        const bool ok = QKD3K_ControlRead(c_, proto::cmd::CommSpec, {}, r) >= 0;
        SetWaitCursorFnV(0);
        if (ok) show(r);
        return ok;
    }
    void reload()
    {
        if (!read()) showStepFailure(this, QKD3000GetPrintErrorFnUW(c_), "@CommSpec");
    }
    void write()
    {
        // The record is taken before the wait cursor is set and the printer is written to; the
        // lambda may refer to it because runStep calls it before returning.
        const proto::CommSpec r = taken();
        runStep(this, c_, "@CommSpec", false, [&] { return QKD3K_ControlWrite(c_, proto::cmd::CommSpec, r) == 0; });
    }
    void defaults()
    {
        // Any answer but yes leaves the printer alone. The items are not read again after the
        // defaults are set, so they show the earlier values until a reload.
        if (ConfirmMessageFnSW(this, kAskCommDefaults, "", 0) != kYes) return;
        runStep(this, c_, "@SetDefault", false, [&] { return writeCommand(c_, proto::cmd::Defaults, "CS"); });
    }
    // The record as the items show it (QKD3K_SetCommSpecControls).
    void show(const proto::CommSpec& r)
    {
        for (const proto::CommField& f : proto::kCommFields) {
            const std::uint8_t* at = r.data() + f.offset;
            switch (f.kind) {
                case proto::CommKind::Radio:
                    // The byte is the index of the chosen button: 2 selects f.item + 2. A value of
                    // f.count or more matches no button.
                    for (int i = 0; i < f.count; ++i) ui::checkItem(this, f.item + i, i == at[0]);
                    break;
                case proto::CommKind::Address:
                    setAddress(this, f.item, proto::get32(at));
                    break;
                case proto::CommKind::Number:
                    setNumber(this, f.item, proto::get16(at));
                    break;
                case proto::CommKind::Check:
                    ui::checkItem(this, f.item, at[0] != 0);
                    break;
                case proto::CommKind::Hardware:
                    ui::setItemText(this, f.item, proto::hardwareText(std::span(at, proto::kHardwareSize)));
                    break;
                case proto::CommKind::Text:
                    // The text ends at the first zero byte or after kCommTextSize - 1 characters,
                    // so a field the printer filled completely is not read past its end.
                    ui::setItemText(this, f.item,
                                    std::string(reinterpret_cast<const char*>(at),
                                                strnlen(reinterpret_cast<const char*>(at), proto::kCommTextSize - 1)));
                    break;
            }
        }
    }
    // The items into a cleared record, big-endian (QKD3K_GetCommSpecControls).
    proto::CommSpec taken()
    {
        // The zeroed record supplies the value of whatever is not written below: a radio group
        // with no button checked, the tail of a short text, a hardware address that doesn't parse.
        proto::CommSpec r{};
        for (const proto::CommField& f : proto::kCommFields) {
            std::uint8_t* at = r.data() + f.offset;
            switch (f.kind) {
                case proto::CommKind::Radio:
                    for (int i = 0; i < f.count; ++i)
                        if (checked(this, f.item + i)) at[0] = static_cast<std::uint8_t>(i);
                    break;
                case proto::CommKind::Address:
                    proto::put32(at, addressOf(this, f.item));
                    break;
                case proto::CommKind::Number:
                    // An item that gives no number is stored as 0.
                    proto::put16(at, static_cast<std::uint32_t>(numberOf(this, f.item).value_or(0)));
                    break;
                case proto::CommKind::Check:
                    at[0] = checked(this, f.item) ? 1 : 0;
                    break;
                case proto::CommKind::Hardware:
                    if (const auto six = proto::parseHardwareText(textOf(this, f.item)))
                        std::copy(six->begin(), six->end(), at);
                    break;
                case proto::CommKind::Text: {
                    // Cuts to the same limit as the edit field, so the copy stays inside the field
                    // and leaves its last byte zero.
                    const std::string t = textOf(this, f.item).substr(0, proto::kCommTextSize - 1);
                    std::copy(t.begin(), t.end(), at);
                    break;
                }
            }
        }
        return r;
    }

    QkdContext* c_;
};

// Works on a context that kOpenSteps has already opened and whose configuration is loaded. The
// items are a view of c_->config: show() fills them from it, and send() changes it only after the
// printer took the new record. The socket is closed after each exchange, while the port stays open
// until QKD3000_ConfigDialog closes it.
class ConfigDialog final : public QDialog {
public:
    ConfigDialog(QWidget* owner, QkdContext* c) : QDialog(owner), c_(c)
    {
        auto* grid = new QGridLayout(this);
        auto* fields = new QVBoxLayout;
        for (const proto::ConfigField& f : proto::kConfigFields) add<QLineEdit>(this, fields, f.item);
        grid->addLayout(fields, 0, 0);
        auto* side = new QVBoxLayout;
        // Three characters limit the test print to 999 copies.
        add<QLineEdit>(this, side, item::Count)->setMaxLength(3);
        for (int id : {item::Firmware, item::HeadUsage}) add<QLabel>(this, side, id);
        addButton(this, side, item::TestPrint, [this] { testPrint(); });
        for (const WriteButton& b : kWriteButtons) addButton(this, side, b.item, [this, &b] { pressed(b); });
        addButton(this, side, item::Send, [this] { send(); });
        addButton(this, side, item::Reload, [this] { reload(); });
        // The communication dialog leaves the socket open between its own steps, so it is closed
        // here once that dialog has returned.
        addButton(this, side, item::CommSpec, [this] {
            QKD3K_CommSpecDialog(this, c_);
            QKD3K_CloseSocket(c_);
        });
        addButton(this, side, item::ResetUsage, [this] { resetUsage(); });
        addButton(this, side, 20843, [this] { headDiagnosis(); });
        addButton(this, side, item::Close, [this] { done(item::Close); });
        addButton(this, side, item::Cancel, [this] { done(item::Cancel); });
        grid->addLayout(side, 0, 1);
        LoadDialogItemsFnV(kQkdConfigTemplate, this);
        show();
        // Fields marked only3100 can be edited only on printer type 16. On other types they still
        // show their value, and taken() still checks it.
        for (const proto::ConfigField& f : proto::kConfigFields)
            if (f.only3100) ui::enableItem(this, f.item, c_->printerType == 16);
        ui::setItemText(this, item::Firmware, c_->firmware);
        showHeadUsage();
        // showHeadUsage() asks runStep to leave the socket open, so the constructor closes it
        // after its last exchange.
        QKD3K_CloseSocket(c_);
    }

private:
    // The record as the items show it (QKD3K_SetConfigControls).
    void show()
    {
        for (const proto::ConfigField& f : proto::kConfigFields)
            setNumber(this, f.item, proto::configValue(c_->config, f));
    }
    // The items read into the record with their checks, in the table's
    // order (QKD3K_GetConfigControls); nothing after a refusal.
    std::optional<proto::QkdConfigRec> taken()
    {
        // Starting from a copy keeps whatever the table doesn't cover and leaves c_->config
        // unchanged when a value is refused.
        proto::QkdConfigRec r = c_->config;
        for (const proto::ConfigField& f : proto::kConfigFields) {
            const std::optional<long> v = numberOf(this, f.item);
            // A missing number is refused like one out of range; low and high themselves are
            // allowed. The focus then moves to the refused item.
            if (!v || *v < f.low || *v > f.high) {
                ErrorMessageBFnV(this, kMsgOutOfRange, YvText(f.name));
                if (QWidget* at = ui::dialogItem(this, f.item)) at->setFocus();
                return std::nullopt;
            }
            proto::setConfigValue(r, f, *v);
        }
        return r;
    }
    bool readHeadUsage()
    {
        std::uint8_t usage[kHeadUsageSize] = {};
        // A result below four, negative ones included, means the counter did not arrive whole.
        if (QKD3K_ControlRead(c_, proto::cmd::HeadUsage, {}, usage) < std::int16_t(kHeadUsageSize)) {
            // A short read may have set no message, so one is supplied for runStep to show. A
            // message already there is more specific and stays.
            if (!c_->message) c_->message = proto::msg::BadControl;
            ui::setItemText(this, item::HeadUsage, kNotAvailable);
            return false;
        }
        setNumber(this, item::HeadUsage, long(proto::get32(usage)));
        return true;
    }
    void showHeadUsage()
    {
        runStep(this, c_, "@ThermalHeadUsage", false, [this] { return readHeadUsage(); });
    }

    void testPrint()
    {
        runStep(this, c_, nullptr, true, [this] {
            // The print runs on this dialog's context but with the job buffer of the default
            // context, which is therefore copied in before the start. A count that isn't a number
            // is passed as 0.
            c_->jobBuffer = QKD3K_GetDefaultContext()->jobBuffer;
            const long copies = numberOf(this, item::Count).value_or(0);
            return QKD3000Start(c_, static_cast<std::uint16_t>(copies), 1, 1) == 0;
        });
    }
    void pressed(const WriteButton& b)
    {
        if (b.ask && ConfirmMessageFnSW(this, b.ask, "", 0) != kYes) return;
        runStep(this, c_, b.step, true, [&] { return writeCommand(c_, b.command, b.data); });
    }
    void send()
    {
        // The checks and their message come before runStep, so a refused value never reaches the
        // printer.
        const std::optional<proto::QkdConfigRec> r = taken();
        if (!r) return;
        runStep(this, c_, "@Send", true, [&] {
            if (QKD3000_SendConfig(c_, *r) != 0) return false;
            // Set only after a successful send, so a failure leaves the last record known to be
            // accepted, and the user's edits stay in the items for another try.
            c_->config = *r;
            return true;
        });
    }
    void reload()
    {
        runStep(this, c_, "Reload", true, [this] { return QKD3000_LoadConfig(c_, &c_->config) == 0; });
        // Runs after a failure too and refills the items from c_->config, so edits that were not
        // sent are lost either way.
        show();
    }
    void resetUsage()
    {
        // The same command code is written first and then read back. The read runs even when the
        // write failed, so the label shows what the printer reports and not an assumed zero.
        runStep(this, c_, "@ThermalUsage", true, [this] { return writeCommand(c_, proto::cmd::HeadUsage); });
        runStep(this, c_, "@ThermalHeadUsage", true, [this] { return readHeadUsage(); });
    }
    void headDiagnosis()
    {
        runStep(this, c_, "@THDiag", true, [this] {
            std::uint8_t diagnosis[kHeadDiagSize] = {};
            return QKD3K_ControlRead(c_, proto::cmd::HeadDiag, {}, diagnosis) >= 0;
        });
    }

    QkdContext* c_;
};

// The steps that open the printer for the dialog, in order.
struct OpenStep {
    const char* name;
    bool (*run)(QkdContext*);
    bool systemMessage;  // a failure shows the readiness message, not the context's
};
// The order matters: the context is initialised before anything is asked of it, and the
// configuration must be loaded because the dialog's constructor shows it. The lambdas capture
// nothing, which lets them convert to plain function pointers.
const OpenStep kOpenSteps[] = {
    {"@Init", [](QkdContext* c) { return QKD3K_OnInit(c, c->printerType, c->printerIndex) == 0; }, false},
    {"@Ready", [](QkdContext* c) { return QKD3000_IsPrintReady(c, 0) == 1; }, true},
    {"@FwVer",
     [](QkdContext* c) {
         // The text itself is dropped and only success counts; the dialog takes its firmware label
         // from c->firmware.
         char text[33] = {};
         return QKD3K_GetVer(c, text, sizeof text) == 0;
     },
     false},
    {"@Config", [](QkdContext* c) { return QKD3000_LoadConfig(c, &c->config) == 0; }, false},
};

}  // namespace

void setQkdDialogShown(std::function<void(QDialog&, const char*)> shown)
{
    // Replaces the earlier hook; an empty function turns the call off.
    shownHook() = std::move(shown);
}

int QKD3000_ConfigDialog(void*, void* owner, QkdContext* c)
{
    if (!c) return 0;
    const OpenStep* failed = nullptr;
    // Stops at the first failure, so later steps never run on a printer that isn't open. The
    // cleanup below runs in either case.
    for (const OpenStep& s : kOpenSteps)
        if (!s.run(c)) {
            failed = &s;
            break;
        }
    bool shown = false;
    // Without a QApplication the printer is still opened and closed, and the result is 0.
    if (!failed && haveApplication()) {
        // The dialog is destroyed at the end of this block, before the port that its buttons use
        // is closed.
        ConfigDialog dialog(static_cast<QWidget*>(owner), c);
        runModal(dialog, kQkdConfigTemplate);
        shown = true;
    }
    // Giving back the job buffer can overwrite these two, so they are saved here and restored
    // before the close, and the failure shown at the end is still the one from the opening step.
    const std::uint16_t message = c->message;
    const std::int32_t error = c->systemError;
    if (c->jobBuffer != proto::kNoJobBuffer) {
        QKD3K_JobBuffer(c, 1, &c->jobBuffer, 0);
        // Marks the buffer as given back, so that nothing later returns it a second time.
        c->jobBuffer = proto::kNoJobBuffer;
    }
    c->message = message;
    c->systemError = error;
    qkdCloseKeepingError(c, QKD3K_ClosePort);
    // Shown last, when the port is already closed, so the printer isn't held while the user reads
    // the message.
    if (failed)
        showStepFailure(owner, failed->systemMessage ? qkd_msg::SystemError : QKD3000GetPrintErrorFnUW(c),
                        failed->name);
    return shown ? 1 : 0;
}

int QKD3K_CommSpecDialog(void* owner, QkdContext* c)
{
    if (!haveApplication()) return -1;
    CommSpecDialog dialog(static_cast<QWidget*>(owner), c);
    // Reading first means a printer that doesn't answer gives a message instead of an empty
    // dialog.
    if (!dialog.start()) return -1;
    return runModal(dialog, kQkdCommSpecTemplate);
}

}  // namespace printengine
