// YvFmt, the label designer: one running designer per user (unless
// [System Data] MultiWindow is set); a second start hands its format to
// the first and ends.
#include "draw/symbols.h"
#include "main_window.h"
#include "splash_window.h"
#include "platform/dde.h"

#include <QApplication>
#include <QMessageBox>

#include <dlfcn.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The SCSI relay, when it is installed beside the program: bound by its
// full path, so that no other library of that name on the search path is
// taken for it.
struct ScsiRelay {
    void* module = nullptr;
    ScsiRelay()
    {
        const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/libBusrelay.so";
        module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (auto init = module ? reinterpret_cast<int (*)()>(::dlsym(module, "InitScsiDllFnB")) : nullptr) init();
    }
    ~ScsiRelay()
    {
        if (!module) return;
        if (auto end = reinterpret_cast<int (*)()>(::dlsym(module, "UnInitScsiDllFnB"))) end();
        ::dlclose(module);
    }
};

// The 2-D symbol maker, for the canvas's QR Code, PDF417 and DataMatrix
// objects, from start to exit.
struct SymbolMaker {
    SymbolMaker() { LoadQRMakerDLL(); }
    ~SymbolMaker() { UnLoadQRMakerDLL(); }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!std::setlocale(LC_ALL, "")) QMessageBox::warning(nullptr, " error", "error");
    std::string line;
    for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
    std::optional<std::filesystem::path> format = designer::formatArgument(line);
    if (format) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(*format, ec);
        if (!ec) format = absolute;
    }

    std::unique_ptr<platform::dde::Service> service;
    if (designer::readSystemSettings().multiWindow == 0) {
        service = std::make_unique<platform::dde::Service>("YVRPT_MUTEX");
        switch (service->claim()) {
            case platform::dde::Service::Claim::First:
                break;
            case platform::dde::Service::Claim::Running:
                // The running designer opens the path (or only comes forward).
                platform::dde::Service::execute(platform::dde::runtimeFolder(),
                                                "Open " + (format ? format->string() : std::string()));
                return 0;
            case platform::dde::Service::Claim::Failed:
                std::fprintf(stderr, "YvFmt: the single-instance lock in the runtime folder cannot be made\n");
                return 1;
        }
    }
    designer::app::ShowSplashFnV();
    ScsiRelay scsi;
    SymbolMaker symbols;
    designer::app::MainWindow window(format);
    if (service) service->onExecute([&](const std::string& command) { window.execute(command); });
    window.show();
    return app.exec();
}
