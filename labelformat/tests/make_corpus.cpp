// Writes the fuzz target's seed formats with the tests' own builder:
//   tests/labelformat_make_corpus labelformat/fuzz/corpus
// Each follows the file layout as the designer writes it. The folder's
// other inputs, the fuzzer's finds, are named broken-WHAT-... by the first
// way they break the layout (tests/check_formats.py --tag FILE says it).
#include "fmt_builder.h"

#include <fstream>
#include <iostream>
#include <string>

using namespace labelformat::testing;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: labelformat_make_corpus FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    };
    write("empty.fmt", build(Spec{}));
    write("every_kind.fmt", build(everyKind()));
    // An older layout marker: the texts and the code combine the first
    // objects through five-item lists whose flags the reader upgrades.
    Spec old = everyKind();
    old.marker = 0;
    for (Object& o : old.objects) {
        const int kind = o.kindSource & 0x1F;
        if (kind != 1 && kind != 2) continue;
        const std::size_t part = kFixedPart[kind];
        o.kindSource = static_cast<std::uint16_t>(kind | 0x60);
        o.flags = 0x81;
        o.record.resize(part + 10, '\0');
        // The text flag of a fixed text goes with the source it stood for.
        if (kind == 1) put32(o.record, 0, get32(o.record, 0) & ~kTextFixedFlag);
        put16(o.record, part, 1);
        put16(o.record, part + 2, 2);
    }
    write("combine_upgrade.fmt", build(old));
    // A picture's path that begins with the byte the drawing library takes
    // for the mark of a bitmap handle: the last image names no file then.
    Spec handle = everyKind();
    Object& last = handle.objects.back();
    const std::string path =
        "\xFF"
        "C:\\Labels\\mark.bmp";
    last.record.resize(kFixedPart[6]);
    put32(last.record, 0, 0);  // not embedded: the path is the value
    last.record += path + '\0';
    last.dataLength = static_cast<std::uint16_t>(path.size());
    handle.images.pop_back();
    write("image-value-with-handle-mark.fmt", build(handle));
    Spec refer;
    Object text = smallest(1);
    Object link = text;
    link.kindSource = 1 | 0x40;
    link.flags = 3;
    link.record.resize(kFixedPart[1] + 4);
    put32(link.record, 0, 0);  // not a fixed text
    put16(link.record, 128, 1);
    put16(link.record, 130, 1);
    refer.objects = {text, link, link};
    write("refer_chain.fmt", build(refer));
    return 0;
}
