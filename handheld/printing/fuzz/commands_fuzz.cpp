// libFuzzer target over the command builders: a format file that the
// reader takes, and a data line, both from outside. Whatever they hold, the
// builders stay inside the records, every file starts with its header, and
// a line that is built never carries a control byte from its fields.
#include "handheld/commands.h"

#include "labelformat/fmt.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace handheld::printing;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    // The data line first, up to the first NUL; the format behind it.
    const std::size_t cut = in.find('\0');
    if (cut == std::string_view::npos) return 0;
    const std::string_view line = in.substr(0, cut);
    labelformat::ReadResult r = labelformat::readFormat(in.substr(cut + 1));
    if (r.fault != labelformat::Fault::None) return 0;
    LoadedFormat f;
    f.headDensity = 120;
    f.baseName = "F";
    f.fieldTable = handheldFieldTable(r.file.entries);
    f.file = std::move(r.file);
    handheld::fonts::FontTables fonts;
    fonts.kanji[0] = "K";
    fonts.kanjiCount = 1;
    fonts.files[0] = {.name = "A", .alphanumeric = {10, 20}, .numeric = {8, 16}};
    fonts.fileCount = 1;
    if (!rz::macro(f, fonts).starts_with("{ AR\r\n\r\nDM 'M_F'\r\n{\r\nLS ")) std::abort();
    const Built call = rz::call(f, line);
    if (call.ok && (call.bytes.find('\x1B') != std::string::npos || !call.bytes.starts_with("M_F")))
        std::abort();
    if (call.ok && call.bytes.find("\r\n") != call.bytes.rfind("\r\nPL ")) std::abort();
    f.headDensity = 80;
    const Built page = portable::commands(f, fonts, line);
    if (page.ok && !page.bytes.starts_with("\x1B\x40\x1C\x43\x01")) std::abort();
    const Built star = star::commands(f, line);
    if (star.ok && !star.bytes.ends_with("\x1B\x64\x33")) std::abort();
    return 0;
}
