#include "warehouse/unattended/connection.h"

#include "platform/ui/message.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"

#include <string>

namespace unattended {

namespace {

// Nobody is there to answer the failed probe's box: it goes to the task
// log with its default answer, for the length of the check.
class UnattendedScope {
public:
    UnattendedScope() : was_(platform::ui::unattended()) { platform::ui::setUnattended(true); }
    ~UnattendedScope() { platform::ui::setUnattended(was_); }
    UnattendedScope(const UnattendedScope&) = delete;
    UnattendedScope& operator=(const UnattendedScope&) = delete;

private:
    bool was_;
};

}  // namespace

Connection EnsureConnection(const char* jobCaption)
{
    const UnattendedScope unattended;
    frame::Program& p = frame::program();
    std::string answer;
    if (p.DbConnection >= 0 && frame::RunSql(p.DbConnection, "SELECT 1", {}, answer, frame::kPlainBuffer) >= 1)
        return Connection::Answering;
    // The start-up road: the data source and credentials of the settings
    // file.
    const std::string& file = p.paths.settingsFile;
    auto source = [&](const char* key) {
        return frame::ReadSetting("DataSource", key, frame::kTextMode, file, true).text();
    };
    frame::CloseDb();
    p.DbConnection = frame::OpenDb(source("DSN"), source("UID"), source("PWD"));
    if (p.DbConnection < 0) {
        frame::LogLine(frame::kLogError, std::string("データベースとの接続が切れ、再接続もできなかったため、") +
                                             jobCaption +
                                             "を行いませんでした。データは変更していません。次の時刻に再試行します。"
                                             "データベースサーバーと[DataSource]の設定を確認してください。");
        return Connection::Lost;
    }
    frame::LogLine(frame::kLogWarning, std::string("データベースとの接続が切れていたため、再接続して") + jobCaption +
                                           "を行います。");
    return Connection::Reconnected;
}

}  // namespace unattended
