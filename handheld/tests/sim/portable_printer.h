// The handheld maker's portable printer as the tests stand it in: the kit
// calls answer as the printer would, every command file handed over is
// read as the printer reads its page mode (header, page block, text and
// barcode blocks) into a page of items, and the page is drawn as the
// printer would print it: texts in the IPA fonts, barcodes through libzint.
// The IrDA side finds the printer's address.
#pragma once

#include "handheld/roads.h"

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace handheld::sim {

struct PageItem {
    enum Kind { Text, Barcode } kind = Text;
    int x = 0, y = 0;  // dots; y is the item's base line
    std::string bytes;  // the text (CP932) or the barcode data
    // Text: the height the size byte asks for, in dots.
    int height = 24;
    // Barcode: the ESC/POS letter, module widths and bar height.
    char letter = 'E';
    int narrow = 2, wide = 5, barHeight = 80;
};

struct Page {
    int width = 0, height = 0;  // dots
    std::vector<PageItem> items;
};
// The page of a command file; nothing (with why) when the bytes are not
// one page of this printer's page mode.
std::optional<Page> readPage(std::string_view bytes, std::string* why = nullptr);
// The page as printed, black on white.
QImage drawPage(const Page& page);

class PortablePrinter final : public printing::PortableKit {
public:
    std::string address = "00809F123456";
    bool powered = false, connected = false;
    std::vector<Page> pages;
    std::vector<std::string> faults;  // files that were no page
    int power(int code) override;
    bool open(const std::string& address, int& error) override;
    bool print(std::span<const std::uint8_t> bytes, int& error) override;
    bool sense(int& error) override;
    void close(int& error) override;
    bool find(std::string& found, int& error) override;
};

}  // namespace handheld::sim
