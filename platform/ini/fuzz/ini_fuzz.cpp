// libFuzzer target: any bytes as a settings file are read, and a write
// into them keeps a value that reads back, whatever else the file holds.
#include "platform/fuzzing.h"
#include "platform/ini.h"

#include <string_view>

namespace ini = platform::ini;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const platform::fuzzing::ScratchFile file(".ini");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    ini::Document doc = ini::Document::parse(bytes);
    for (const std::string& section : doc.sections())
        for (const std::string& key : doc.keys(section)) (void)doc.value(section, key);
    const std::vector<std::string> sections = doc.sections();
    if (!sections.empty()) {
        doc.set(sections.front(), "FuzzKey", "1");
        doc.removeKey(sections.back(), "FuzzKey");
    }
    (void)doc.serialize();

    // Through the file: a write, its read-back, and the removals.
    const std::string& path = file.write(data, size);
    if (!ini::writeString(path, "FuzzSection", "FuzzKey", "Value 1"))
        platform::fuzzing::fail("a write into a readable file failed");
    if (ini::readString(path, "FuzzSection", "FuzzKey", "") != "Value 1")
        platform::fuzzing::fail("a written value did not read back");
    ini::deleteKey(path, "FuzzSection", "FuzzKey");
    if (ini::readString(path, "FuzzSection", "FuzzKey", "gone") != "gone")
        platform::fuzzing::fail("a deleted key still reads");
    ini::deleteSection(path, "FuzzSection");
    return 0;
}
