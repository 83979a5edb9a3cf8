// The program itself, started as a person starts it without a display: a
// copy in the Exe folder of a root that is not an installation. It must end
// with 1 and say why on standard error, not only in a task log nobody reads.
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;

struct Start {
    const char* name;
    bool tmpIsAFile;  // the work folder cannot be made
    const char* says;
};
WMS_CASE_PRINTS_NAME(Start)

const Start kStarts[] = {
    {"empty_root", false, "設定ファイルが見つかりません。"},
    {"no_work_folder", true, "作業フォルダを作成できません。"},
};

class WithoutAnInstallation : public ::testing::TestWithParam<Start> {};

TEST_P(WithoutAnInstallation, EndsWithOneAndSaysWhyOnStandardError)
{
    TempDir root;
    fs::create_directories(root / "Exe");
    if (GetParam().tmpIsAFile) platform::testing::writeFile(root / "Tmp", "");
    const fs::path program = root / "Exe" / "PallexoII";
    fs::copy_file(platform::testing::buildExeDir() / "PallexoII", program);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The copy finds the libraries of the build; its task log stays in the root.
    env.insert("LD_LIBRARY_PATH", QString::fromStdString(platform::testing::buildExeDir().string()));
    env.insert("PALLEXO2LOG_ROOT", QString::fromStdString((root / "log").string()));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(program.string()), {});
    ASSERT_TRUE(p.waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Program, WithoutAnInstallation, ::testing::ValuesIn(kStarts), platform::testing::CaseName{});

// The FTP client library, with its TLS, Kerberos and LDAP libraries, is
// loaded by the first FTP exchange, not with the program: the dynamic
// loader's list of what it loads before main() (as ldd shows it) has no
// libcurl.
TEST(Program, LoadsNoFtpClientLibraryAtStart)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_TRACE_LOADED_OBJECTS", "1");
    env.insert("LD_LIBRARY_PATH", QString::fromStdString(platform::testing::buildExeDir().string()));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString((platform::testing::buildExeDir() / "PallexoII").string()), {});
    ASSERT_TRUE(p.waitForFinished(30000)) << "the loader did not list the libraries";
    EXPECT_EQ(p.exitCode(), 0);
    const std::string loaded = p.readAllStandardOutput().toStdString();
    ASSERT_NE(loaded.find("libQt6Widgets"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("libcurl"), std::string::npos) << loaded;
}

}  // namespace
