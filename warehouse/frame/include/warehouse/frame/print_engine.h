// The print engine, opened by name from the program's folder at start-up.
// The program runs without it; printing then fails where it is tried.
#pragma once

#include <filesystem>
#include <string>

namespace frame {

class PrintEngine {
public:
    static constexpr const char* kLibraryName = "libYvBprdll.so";

    ~PrintEngine();
    // Loads the engine and calls its open entry once. False (and one "INFO"
    // line in the task log) when it is not there.
    bool open(const std::filesystem::path& programFolder);
    bool available() const { return handle_ != nullptr; }
    // An entry point by its exported name; null when absent.
    void* entry(const char* name) const;
    void close();

private:
    void* handle_ = nullptr;
};

PrintEngine& printEngine();

}  // namespace frame
