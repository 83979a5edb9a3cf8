// A PCI function on a fake sysfs tree, as the kernel shows one: vendor and
// device ids, the configuration header, the resource list and a file per
// range.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::device::testing {

struct FakeResource {
    std::uint64_t start = 0, end = 0, flags = 0;  // flags 0x101: an I/O range
};

// Writes root/bus/pci/devices/<name> and returns its folder. The header
// holds the ids and the two base address registers; config shorter than 64
// bytes stands for an unreadable header.
std::filesystem::path addPciFunction(const std::filesystem::path& root, const std::string& name, std::uint16_t vendor,
                                     std::uint16_t device, std::uint32_t bar0, std::uint32_t bar1,
                                     const std::vector<FakeResource>& resources, std::size_t configBytes = 64);

}  // namespace platform::device::testing
