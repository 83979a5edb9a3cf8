/*
 * Turns encoded symbols into forms a test can compare, and runs the outside programs that supply
 * the other side. moduleText and writePng take an element's width from the same sum, narrow times
 * m.narrow plus wide times m.wide, so text and image agree for equal metrics. fourStateRows takes
 * no metrics and counts narrow modules alone. The functions share no state, but missingTool is
 * best asked before runTool, which reports a program that cannot start just as exit code -1 with
 * no output.
 */
#include "support.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <sstream>

namespace draw::barcode::testing {

std::string moduleText(const Symbol& s, Metrics m)
{
    std::string out;
    for (const Element& e : s.elements)
        out.append(static_cast<size_t>(e.narrow * m.narrow + e.wide * m.wide), e.ink == Ink::Space ? '0' : '1');
    return out;
}

std::string withoutOuterSpaces(const std::string& modules)
{
    const size_t first = modules.find('1');
    // With no bar there is nothing to keep, and npos must not reach substr. Otherwise "0011010"
    // has its first bar at 2 and its last at 5, giving "1101".
    if (first == std::string::npos) return {};
    return modules.substr(first, modules.rfind('1') - first + 1);
}

std::array<std::string, 3> fourStateRows(const Symbol& s)
{
    std::array<std::string, 3> rows;
    for (const Element& e : s.elements) {
        for (int i = 0; i < e.narrow; ++i) {
            const bool bar = e.ink != Ink::Space;
            rows[0] += bar && (e.ink == Ink::Bar || e.ink == Ink::UpperBar) ? '1' : '0';
            rows[1] += bar ? '1' : '0';
            rows[2] += bar && (e.ink == Ink::Bar || e.ink == Ink::LowerBar) ? '1' : '0';
        }
    }
    return rows;
}

ToolRun runTool(const std::string& program, const std::vector<std::string>& args)
{
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QString::fromStdString(program), list);
    ToolRun run;
    // Past 10 seconds to start or 60 to finish, exitCode stays -1 and out stays empty. A crash
    // also gives -1 but keeps the output.
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) return run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput().toStdString();
    return run;
}

std::string missingTool(const std::string& program, const std::string& package)
{
    if (!QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty()) return {};
    return program + " is missing: install the Debian package " + package + " (scripts/deps)";
}

void writePng(const Symbol& s, Metrics m, const std::filesystem::path& file, int height, int margin)
{
    const int length = s.lengthDots(m);
    QImage image(length + 2 * margin, height + 2 * margin, QImage::Format_Mono);
    // Format_Mono pixels are indexes into this table, so fill(0) paints white and setPixel with 1
    // paints black.
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    int x = margin;
    for (const Element& e : s.elements) {
        const int w = e.narrow * m.narrow + e.wide * m.wide;
        if (e.ink != Ink::Space)
            for (int dx = 0; dx < w; ++dx)
                for (int y = margin; y < margin + height; ++y) image.setPixel(x + dx, y, 1);
        x += w;
    }
    image.save(QString::fromStdString(file.string()), "PNG");
}

std::string fromHex(const std::string& hex)
{
    std::istringstream in(hex);
    std::string out, byte;
    while (in >> byte) out += static_cast<char>(std::stoi(byte, nullptr, 16));
    return out;
}

}  // namespace draw::barcode::testing
