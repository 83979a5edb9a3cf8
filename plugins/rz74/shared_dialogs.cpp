/*
 * Runs the wait for a job's end, opens the help of the running program and changes access codes.
 * The wait dialog knows the job only through the callbacks in WaitedJob, polling from a timer
 * until the job ends or a stop has had its time. waitJobEnd then stops a failed job once more and
 * closes the command connection, whatever the result.
 */
#include "shared_dialogs.h"

#include "boxes.h"
#include "settings_file.h"
#include "texts.h"

#include "common/yvlib.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>

namespace rz74 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Which help file each program opens, by the program's name.
struct HelpRow {
    const char* program;  // lower case, without folder and extension
    const char* key;      // in [Help Path]
};
constexpr HelpRow kHelpFiles[] = {{"yvfmt", "FmtHelp"}, {"yvdez", "DezHelp"}};
constexpr const char* kOtherProgramsHelp = "PrtHelp";
constexpr int kSettingsTopic = 818;

class WaitDialog : public IdDialog {
public:
    WaitDialog(QWidget* owner, const WaitedJob* job) : IdDialog(owner, "DIALOG_WAIT_FINISH", ""), job_(job)
    {
        show(6926, "", text(60901));
        button(1, "停止", [this] { stopPressed(); });
        button(2, "閉じる", [this] {
            timer_.stop();
            done(1);
        });
        // With a job the dialog cannot be closed by this button until a stop request has failed.
        enable(2, !job_);
        // Each poll starts the timer again only after it has returned, so a slow answer from the
        // printer never makes two polls overlap.
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        if (job_) timer_.start(400);
    }
    ~WaitDialog() override { timer_.stop(); }

private:
    void poll()
    {
        const int result = job_->poll();
        if (result == 1) return done(1);
        if (result == -1 || result == -3 || result == -4) return done(0);
        // Results such as 0, 2 and -2 keep the wait going. After an accepted stop the job gets two
        // seconds to report its end; then 60122 is set and the wait ends as failed.
        if (stopped_ && Clock::now() - stopTime_ >= 2000ms) {
            plugins::portState(job_->index).error = 60122;
            return done(0);
        }
        timer_.start(300);
    }
    void stopPressed()
    {
        // Stopped first so that no poll falls into the stop request. When the request fails the
        // timer stays off and the dialog waits to be closed.
        timer_.stop();
        if (job_ && job_->stop()) {
            stopTime_ = Clock::now();
            stopped_ = true;
            timer_.start(300);
            return;
        }
        enable(2, true);
    }

    const WaitedJob* job_;
    QTimer timer_;
    bool stopped_ = false;
    Clock::time_point stopTime_{};
};

}  // namespace

int waitJobEnd(const WaitedJob* job, void* owner)
{
    OutputDebugStringEx("YvPrWJE(%i, %i, %p)...\r\n", job ? job->index : -1, 1, owner);
    WaitDialog d(static_cast<QWidget*>(owner), job);
    const int result = d.run();
    if (result == 0 && job) {
        // A copy and not a reference: the stop below may write its own result over the error that
        // ended the job.
        const plugins::PortState kept = plugins::portState(job->index);
        job->stop();
        plugins::portState(job->index).error = kept.error;
        plugins::portState(job->index).detail = kept.detail;
    }
    if (job) job->closeCommand();
    OutputDebugStringEx("YvPrWJE end(%i).\r\n", result);
    return result;
}

// A path ending in YvFmt.exe gives the stem "YvFmt", in lower case "yvfmt", and so the key
// "FmtHelp".
std::string helpKey(const std::string& programPath)
{
    std::string name = std::filesystem::path(programPath).stem().string();
    // Taken as unsigned char because tolower is undefined for negative values, which bytes of a
    // non-ASCII name can have.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const HelpRow& r : kHelpFiles)
        if (name == r.program) return r.key;
    return kOtherProgramsHelp;
}

void openHelp()
{
    char file[520] = "";
    GetPrivateProfileString("Help Path", helpKey(QCoreApplication::applicationFilePath().toStdString()).c_str(), "",
                            file, 513, iniFile().c_str());
    // Without an entry for the program no help is opened and no message is shown.
    if (!*file) return;
    QUrl url = QUrl::fromLocalFile(QString::fromLocal8Bit(file));
    // The topic goes on the end of the file's address as "#818".
    url.setFragment(QString::number(kSettingsTopic));
    QDesktopServices::openUrl(url);
}

void accessCodeDialog(QWidget* owner)
{
    IdDialog d(owner, "DIALOG_RZ74_CODES", "ｱｸｾｽｺｰﾄﾞの変更");
    d.radio(6931, "ﾒﾝﾃﾅﾝｽ", true);
    d.radio(6932, "高度な設定");
    for (int id : {6931, 6932})
        QObject::connect(qobject_cast<QAbstractButton*>(platform::ui::dialogItem(&d, id)), &QAbstractButton::clicked,
                         &d, [&d, id] { platform::ui::checkRadio(&d, 6931, 6932, id); });
    d.edit(6933, "現在のｺｰﾄﾞ：");
    d.edit(6934, "新しいｺｰﾄﾞ：");
    d.edit(6935, "新しいｺｰﾄﾞ(確認)：");
    for (int id : {6933, 6934, 6935})
        if (auto* e = qobject_cast<QLineEdit*>(platform::ui::dialogItem(&d, id))) e->setEchoMode(QLineEdit::Password);
    d.button(1, "設定", [&] {
        const AccessCode which = d.checked(6932) ? AccessCode::Advanced : AccessCode::Maintenance;
        const std::string code = d.text(6934);
        // Length and digits are both checked: "042" passes, "42" and "04a" do not.
        const bool threeDigits =
            code.size() == 3 && std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); });
        // The current code passes the same gate as at the dialogs it opens.
        if (!accessCodeSet(which)) {
            warningBox(codeNotSetText(which));
            return;
        }
        const designer::AccessAnswer current = tryAccessCode(which, d.text(6933));
        if (current == designer::AccessAnswer::Wait) {
            warningBox(codeWaitText(which, false));
            return;
        }
        // The first check that fails decides the message. setAccessCode stands last in the chain,
        // so a code is stored only after the current code, the form and the repetition have all
        // passed.
        std::uint32_t refusal = 0;
        if (current != designer::AccessAnswer::Open)
            refusal = 60690;
        else if (!threeDigits)
            refusal = 60691;
        else if (code != d.text(6935))
            refusal = 60692;
        else if (!setAccessCode(which, code))
            refusal = 60693;
        if (refusal) {
            warningBox(text(refusal));
            // Only a wrong current code leads back to its own field; the other refusals go to the
            // new code.
            d.focus(refusal == 60690 ? 6933 : 6934);
            return;
        }
        informationBox(text(60694));
        d.accept();
    });
    d.button(2, "取消", nullptr);
    d.run();
}

}  // namespace rz74
