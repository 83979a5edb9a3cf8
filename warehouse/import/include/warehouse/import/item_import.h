// The parts master import: each line of the host's parts file adds its
// part to t_item or updates the part it names, with a default warehouse,
// cell and mixed-load slot, a storage-device number, its supplier code and
// its pictures, all of one part in one transaction.
#pragma once

#include "warehouse/import/import_frame.h"

#include <memory>
#include <optional>
#include <string>

namespace hostimport {

// A picture path of a host file as a file to read: under the picture
// folder ([PATH] PICTUREFOLDER, the installation root when not set), a
// relative path taken from that folder. Nothing, with the reason, for a
// path with a ".." part or one that leads out of the folder (a symbolic
// link included).
std::optional<std::string> PictureFileOf(const std::string& path, std::string& reason);

class ItemImport : public KindImport {
public:
    ItemImport();
    ~ItemImport();
    ItemImport(const ItemImport&) = delete;
    ItemImport& operator=(const ItemImport&) = delete;

    // True when the file was found and read, whatever became of its lines.
    bool ItemGet();

    struct Objects;

private:
    std::unique_ptr<Objects> objects_;
};

}  // namespace hostimport
