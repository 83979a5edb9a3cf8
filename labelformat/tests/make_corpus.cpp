// Writes the fuzz target's seed formats with the tests' own builder:
//   tests/labelformat_make_corpus labelformat/fuzz/corpus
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
    Spec old = everyKind();
    old.marker = 0;
    for (Object& o : old.objects)
        if ((o.kindSource & 0xE0) == 0x80) o.kindSource = static_cast<std::uint16_t>((o.kindSource & 0x1F) | 0x60);
    write("combine_upgrade.fmt", build(old));
    Spec refer;
    Object text;
    text.kindSource = 1;
    text.record = placed(130);
    Object link = text;
    link.kindSource = 1 | 0x40;
    link.flags = 3;
    link.record[128] = 1;
    refer.objects = {text, link, link};
    write("refer_chain.fmt", build(refer));
    return 0;
}
