// A stand-in for the printer maker's library: every call the engine makes
// is written, with its arguments, as one line to the file that
// FAKE_MAKER_CALLS names; the image of PTK_DrawBinGraphics goes beside it
// (the same name with ".img"). Built once whole and once without
// PTK_PrintLabel (FAKE_MAKER_WITHOUT_PRINT), for the engine's refusal.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void record(const std::string& line)
{
    const char* file = std::getenv("FAKE_MAKER_CALLS");
    if (!file) return;
    if (std::FILE* f = std::fopen(file, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string numbers(std::initializer_list<unsigned> values)
{
    std::string out;
    for (unsigned v : values) out += " " + std::to_string(v);
    return out;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int OpenPort(const char* port)
{
    record(std::string("OpenPort ") + (port ? port : "(null)"));
    return 1;
}
__attribute__((visibility("default"))) int PTK_ClearBuffer()
{
    record("PTK_ClearBuffer");
    return 0;
}
__attribute__((visibility("default"))) int PTK_SetPrinterState(char state)
{
    record(std::string("PTK_SetPrinterState ") + state);
    return 0;
}
__attribute__((visibility("default"))) int PTK_SetDirection(char direction)
{
    record(std::string("PTK_SetDirection ") + direction);
    return 0;
}
__attribute__((visibility("default"))) int PTK_SetCoordinateOrigin(unsigned x, unsigned y)
{
    record("PTK_SetCoordinateOrigin" + numbers({x, y}));
    return 0;
}
__attribute__((visibility("default"))) int PTK_SetPrintSpeed(unsigned step)
{
    record("PTK_SetPrintSpeed" + numbers({step}));
    return 0;
}
__attribute__((visibility("default"))) int PTK_SetDarkness(unsigned darkness)
{
    record("PTK_SetDarkness" + numbers({darkness}));
    return 0;
}
__attribute__((visibility("default"))) int PTK_SetLabelHeight(unsigned length, unsigned gap)
{
    record("PTK_SetLabelHeight" + numbers({length, gap}));
    return 0;
}
__attribute__((visibility("default"))) int PTK_SetLabelWidth(unsigned width)
{
    record("PTK_SetLabelWidth" + numbers({width}));
    return 0;
}
__attribute__((visibility("default"))) int PTK_DrawBinGraphics(unsigned x, unsigned y, unsigned bytesPerRow,
                                                               unsigned rows, const char* image)
{
    record("PTK_DrawBinGraphics" + numbers({x, y, bytesPerRow, rows}));
    if (const char* file = std::getenv("FAKE_MAKER_CALLS"); file && image) {
        if (std::FILE* f = std::fopen((std::string(file) + ".img").c_str(), "wb")) {
            std::fwrite(image, 1, std::size_t(bytesPerRow) * rows, f);
            std::fclose(f);
        }
    }
    return 0;
}
__attribute__((visibility("default"))) int GetErrState()
{
    record("GetErrState");
    return 0;
}
#ifndef FAKE_MAKER_WITHOUT_PRINT
__attribute__((visibility("default"))) int PTK_PrintLabel(unsigned sets, unsigned copies)
{
    record("PTK_PrintLabel" + numbers({sets, copies}));
    return 0;
}
#endif
__attribute__((visibility("default"))) int ClosePort()
{
    record("ClosePort");
    return 0;
}
}
