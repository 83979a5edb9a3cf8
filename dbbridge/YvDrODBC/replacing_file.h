// A DBS file written beside its target and put in its place only when
// complete, so that a full disk or a failing query leaves the old file as
// it was instead of a broken one.
#pragma once

#include <cstdio>
#include <string>

namespace yvdrodbc {

class ReplacingFile {
public:
    // Creates the temporary file in the target's folder (the target of a
    // symbolic link, so that the link stays); throws "Cannot create or open
    // file <%s>!" with the path as given.
    explicit ReplacingFile(const std::string& cp932Path);
    ~ReplacingFile();  // removes the temporary file unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::FILE* get() const { return file_; }
    // Flushes, syncs and renames the file over the target, which keeps its
    // permissions; throws BridgeError when any step fails.
    void commit();

private:
    std::string target_, temporary_;  // file-system paths
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

}  // namespace yvdrodbc
