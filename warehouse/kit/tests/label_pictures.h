// What the print tests read back from a print: the files a printer left in
// a folder, and a label picture of printer type 170 as a PBM picture that
// zbarimg and ImageMagick read.
#pragma once

#include "platform/test_cases.h"
#include "platform/testing.h"
#include "warehouse/frame/print_engine.h"

#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace kit::testing {

// The printers a print test runs on: the label pictures of printer type
// 170 (what a fresh installation without a CUPS queue prints to) and the
// test printer plug-in, which keeps its labels apart.
struct EngineCase {
    std::string name;
    int printerType;
    bool plugin;  // the test printer plug-in keeps the labels, else Tmp/Print
};
WMS_CASE_PRINTS_NAME(EngineCase)

inline const EngineCase kEngineCases[] = {
    {"LabelPictures170", 170, false},
    {"TestPrinterPlugin259", 259, true},
};

// What ImageMagick's identify says of a picture: its format and size.
inline std::string Identify(const std::filesystem::path& picture)
{
    const std::string cmd = "identify -format '%m %wx%h' '" + picture.string() + "' 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return "cannot run identify";
    std::string out;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    return ::pclose(p) == 0 ? out : "identify failed: " + out;
}

inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(folder, ec)) out.push_back(f.path());
    std::sort(out.begin(), out.end());
    return out;
}

// A type 170 picture (a 50-byte header: version "100", height and width in
// five digits each; then rows with 0 bits black) as a PBM picture in
// folder; another file is given back as it is.
inline std::filesystem::path Label170AsPbm(const std::filesystem::path& label, const std::filesystem::path& folder)
{
    const std::string bytes = platform::testing::readFile(label);
    if (bytes.size() < 50 || bytes.substr(0, 3) != "100") return label;
    const int height = std::stoi(bytes.substr(3, 5)), width = std::stoi(bytes.substr(8, 5));
    std::string pbm = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (std::size_t i = 50; i < bytes.size(); ++i) pbm += static_cast<char>(~bytes[i]);
    const std::filesystem::path out = folder / (label.stem().string() + ".pbm");
    platform::testing::writeFile(out, pbm);
    return out;
}

// The engine the build made, installed in root's Exe folder and opened,
// with the formats make-formats writes for printerType in Rft; with a
// plug-in folder the test printer plug-in keeps the labels. Returns the
// folder the labels land in (empty when the engine did not open).
inline std::filesystem::path InstallPrintEngine(const platform::testing::TempRoot& root, int printerType,
                                                const std::filesystem::path& pluginDir = {})
{
    namespace fs = std::filesystem;
    for (const auto& f : fs::directory_iterator(platform::testing::buildExeDir()))
        if (f.path().extension() == ".so") fs::copy_file(f.path(), root.exe() / f.path().filename());
    fs::path labels = root.tmp() / "Print";
    if (!pluginDir.empty()) {
        fs::copy_file(pluginDir / "libYVPRTEST259A.so", root.exe() / "libYVPRTEST259A.so");
        labels = root.exe().parent_path() / "labels";
        ::setenv("YVPR_TEST_BITMAPS", labels.c_str(), 1);
    }
    fs::create_directories(labels);
    fs::create_directories(root.rft());
    const std::string cmd = "'" + (platform::testing::buildExeDir() / "make-formats").string() + "' '" +
                            root.rft().string() + "' " + std::to_string(printerType) + " > /dev/null";
    if (std::system(cmd.c_str()) != 0 || !frame::printEngine().open(root.exe())) return {};
    return labels;
}

// The boxes a print says between its own when its labels went to the print
// folder (the first time in a run): where they went. The test printer
// plug-in's labels go nowhere to say.
inline std::vector<std::string> LabelFolderNotes(const platform::testing::TempRoot& root, bool plugin = false)
{
    if (plugin) return {};
    return {frame::LabelFolderNote(root.tmp() / "Print")};
}

// The engine closed; its libraries stay mapped until the process ends, as
// in the program, which loads the engine once.
inline void ClosePrintEngine(const platform::testing::TempRoot& root)
{
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(root.exe(), ec))
        if (f.path().extension() == ".so") ::dlopen(f.path().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    frame::printEngine().close();
    ::unsetenv("YVPR_TEST_BITMAPS");
}

}  // namespace kit::testing
