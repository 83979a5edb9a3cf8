// YvFmt on a real X server: Xvfb on a free display of the test's own, the
// program opens a format at 100 % with a head of 8 dots per millimetre, and
// a screenshot of the screen must show the across ruler with a tick every
// 8 pixels from the label's left edge, each as long as its millimetre asks
// (whole centimetres longest, half centimetres half long). Skipped, with the
// reason, where Xvfb or ImageMagick's import is not installed.
#include "fmt_builder.h"
#include "yvfmt_process.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QStandardPaths>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

namespace designer::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeadDensity = 856 + 9, kZoom = 885;
constexpr int kDensity = 80;  // dots per 10 mm
constexpr int kLabelDots = 100 * kDensity / 10;

// An X server of its own on the first display number nobody holds.
class OwnXServer {
public:
    bool start(const QString& program)
    {
        for (int n = 90; n < 190; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (!claimable(lock, socket)) continue;
            server_.start(program, {":" + QString::number(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
            if (!server_.waitForStarted(5000)) return false;
            for (int i = 0; i < 100 && server_.state() == QProcess::Running; ++i) {
                if (fs::exists(socket)) {
                    display_ = ":" + QString::number(n);
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            YvFmtRoot::stop(server_);  // someone took the number meanwhile
        }
        return false;
    }
    // Asked to end, the server removes its lock file and socket; killed, it
    // would leave them, and a hundred runs would use up the numbers.
    ~OwnXServer()
    {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(5000)) YvFmtRoot::stop(server_);
    }
    const QString& display() const { return display_; }

private:
    // A number is free when no server holds it. A lock file names its
    // server's process; one whose process is gone was left by a server that
    // was killed, and it goes with its socket, so that such leftovers never
    // use up the numbers.
    static bool claimable(const std::string& lock, const std::string& socket)
    {
        std::ifstream in(lock);
        if (!in) return !fs::exists(socket);
        long pid = 0;
        in >> pid;
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return false;
        std::error_code ignored;
        fs::remove(socket, ignored);
        return fs::remove(lock, ignored) && !fs::exists(socket);
    }
    QProcess server_;
    QString display_;
};

// The across ruler as the screen shows it: where label dot 0 lies, how many
// pixels of it are shown, and the row of its top line.
struct RulerOnScreen {
    int x0, shown, top;
};

bool black(const QImage& s, int x, int y)
{
    return x >= 0 && y >= 0 && x < s.width() && y < s.height() && (s.pixel(x, y) & 0xFFFFFF) == 0;
}
bool white(const QImage& s, int x, int y)
{
    return x >= 0 && y >= 0 && x < s.width() && y < s.height() && (s.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

// The band's frame: a black line over the ruler, a black edge down its left
// end and a white line under it, 14 rows below the black one.
std::optional<RulerOnScreen> findRuler(const QImage& s)
{
    for (int y = 0; y + 14 < s.height(); ++y)
        for (int a = 0; a < s.width(); ++a) {
            if (!black(s, a, y)) continue;
            int b = a;
            while (black(s, b + 1, y)) ++b;
            bool frame = b - a >= 100;
            for (int r = y; frame && r <= y + 14; ++r) frame = black(s, a, r);
            for (int x = a + 1; frame && x <= b; ++x) frame = white(s, x, y + 14);
            if (frame) return RulerOnScreen{a + 1, b - a - 1, y};
            a = b;
        }
    return std::nullopt;
}

// The first row of the ruler image (0-11) where a tick of mm millimetres
// starts.
int tickStart(int mm)
{
    return mm % 10 == 0 ? 4 : (mm % 5 == 0 ? 6 : 8);
}

TEST(RulerScreenshot, TicksOfTheAcrossRulerFollowTheZoomAndHead)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString import = QStandardPaths::findExecutable("import");
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    if (import.isEmpty()) GTEST_SKIP() << "ImageMagick's import is not installed (Debian package imagemagick)";
    OwnXServer x;
    ASSERT_TRUE(x.start(xvfb)) << "no free display number between 90 and 189";

    YvFmtRoot yvfmt;
    labelformat::testing::Spec spec;
    spec.sheetWidth = 1000;
    spec.sheetHeight = 500;
    std::string bytes = labelformat::testing::build(spec);
    bytes[kHeadDensity] = static_cast<char>(kDensity);
    bytes[kZoom] = 100;
    const fs::path format = yvfmt.root / "ruler.fmt";
    platform::testing::writeFile(format, bytes);
    yvfmt.env.insert("QT_QPA_PLATFORM", "xcb");
    yvfmt.env.insert("DISPLAY", x.display());
    // Under the sanitizers: libxkbcommon reads the server's key names with
    // strndup over counted, unterminated names, which the strict string
    // check takes for an overflow. The program under X goes without that
    // one check; every other check stays.
    if (yvfmt.env.contains("ASAN_OPTIONS"))
        yvfmt.env.insert("ASAN_OPTIONS", yvfmt.env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
    QProcess program;
    ASSERT_TRUE(yvfmt.start(program, {QString::fromStdString(format.string())}));

    // The window is mapped and painted a moment after the start.
    const QString shot = QString::fromStdString((yvfmt.root / "screen.png").string());
    QImage screen;
    std::optional<RulerOnScreen> ruler;
    for (int i = 0; i < 60 && !ruler && program.state() == QProcess::Running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        QProcess grab;
        grab.start(import, {"-display", x.display(), "-window", "root", shot});
        if (!grab.waitForFinished(10000) || grab.exitCode() != 0) continue;
        if (screen.load(shot)) ruler = findRuler(screen);
    }
    YvFmtRoot::stop(program);
    ASSERT_TRUE(ruler) << "no ruler on the screen; last shot " << shot.toStdString() << "\n"
                       << program.readAllStandardError().toStdString();
    ASSERT_GE(ruler->shown, 200);
    ASSERT_LE(ruler->shown, kLabelDots);

    // The image's rows lie one below the top line; rows 8 to 11 hold the
    // ticks alone.
    const int row0 = ruler->top + 1;
    std::set<int> expected, found;
    for (int mm = 0; mm * kDensity / 10 < ruler->shown; ++mm) expected.insert(mm * kDensity / 10);
    for (int x = 0; x < ruler->shown; ++x)
        if (black(screen, ruler->x0 + x, row0 + 11)) found.insert(x);
    EXPECT_EQ(found, expected);
    for (int mm = 0; mm * kDensity / 10 < ruler->shown; ++mm) {
        const int at = ruler->x0 + mm * kDensity / 10;
        EXPECT_TRUE(black(screen, at, row0 + tickStart(mm))) << mm << " mm";
        // The number of a whole centimetre stands right of its tick, over
        // the next two millimetres' ticks.
        if (mm % 10 == 0 || mm % 10 > 2) {
            EXPECT_FALSE(black(screen, at, row0 + tickStart(mm) - 1)) << mm << " mm";
        }
    }
}

}  // namespace
}  // namespace designer::testing
