/*
 * Builds a PCI function's sysfs folder from ordinary files: ids and class as hex text, a binary
 * configuration header, the resource list and zero-filled files for the ranges in use. The header
 * is laid out in memory first and then cut to the requested length, which is how a test gets a
 * short one. Calling it again with the same name rewrites these files.
 */
#include "platform/device/fake_sysfs.h"

#include <cstdio>
#include <fstream>

namespace platform::device::testing {

namespace {

std::string hex(std::uint64_t v, int digits)
{
    char b[32];
    std::snprintf(b, sizeof b, "0x%0*llx", digits, static_cast<unsigned long long>(v));
    return b;
}

void put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes)
{
    // Little-endian, as configuration space is: 0x07800001 at 0x08 is stored as 01 00 80 07, so
    // the revision comes first.
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::filesystem::path addPciFunction(const std::filesystem::path& root, const std::string& name, std::uint16_t vendor,
                                     std::uint16_t device, std::uint32_t bar0, std::uint32_t bar1,
                                     const std::vector<FakeResource>& resources, std::size_t configBytes)
{
    const std::filesystem::path dir = root / "bus" / "pci" / "devices" / name;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "vendor") << hex(vendor, 4) << "\n";
    std::ofstream(dir / "device") << hex(device, 4) << "\n";
    std::ofstream(dir / "class") << "0x078000\n";
    std::vector<std::uint8_t> config(256, 0);
    put(config, 0, vendor, 2);
    put(config, 2, device, 2);
    put(config, 0x08, 0x07800001, 4);  // class and revision
    put(config, 0x10, bar0, 4);
    put(config, 0x14, bar1, 4);
    // A length above the 256 bytes built is capped.
    std::ofstream(dir / "config", std::ios::binary)
        .write(reinterpret_cast<const char*>(config.data()), static_cast<long>(std::min(configBytes, config.size())));
    std::ofstream list(dir / "resource");
    // The list has 13 lines whatever was passed: missing entries become zeros, and entries past
    // the thirteenth are ignored.
    for (std::size_t i = 0; i < 13; ++i) {
        const FakeResource r = i < resources.size() ? resources[i] : FakeResource{};
        list << hex(r.start, 16) << " " << hex(r.end, 16) << " " << hex(r.flags, 16) << "\n";
        // The filler entries have start and end 0, which as an inclusive range is one byte long;
        // the flags test keeps them from getting a file.
        if (i < resources.size() && r.end >= r.start && r.flags)
            std::ofstream(dir / ("resource" + std::to_string(i)), std::ios::binary)
                << std::string(static_cast<std::size_t>(r.end - r.start + 1), '\0');
    }
    return dir;
}

}  // namespace platform::device::testing
