// File-name operations in the caller's buffers. Folders are separated by
// '\' or '/'; a 0x5C that is the second byte of a double-byte character is
// part of a name, never a separator.
#include "internal.h"

#include <cstring>

namespace yvlib {
namespace {

// A path buffer holds 260 bytes: 259 and the NUL.
constexpr std::size_t kPathMax = 259;

bool isSeparatorAt(const char* path, std::size_t i)
{
    if (path[i] == '/') return true;
    return path[i] == '\\' && nthctype(path, static_cast<std::uint16_t>(i)) != 2;
}

// The separator that a path written with '/' only uses; '\' otherwise.
char separatorFor(const char* path)
{
    return std::strchr(path, '/') && !mbstrchr(path, '\\') ? '/' : '\\';
}

void appendCut(char* path, std::string_view tail)
{
    std::string whole = std::string(path) + std::string(tail);
    std::string_view cut = cutText(whole, kPathMax);
    std::memcpy(path, cut.data(), cut.size());
    path[cut.size()] = '\0';
}

// The last separator at a position of 1 or more; a leading one is not seen.
const char* lastInnerSeparator(const char* path)
{
    const char* sep = lastSeparator(path);
    return sep && sep > path ? sep : nullptr;
}

// The last '.' of the file part (behind the last separator) at a position
// of 1 or more of the whole path, or nullptr.
const char* lastDotOfName(const char* path)
{
    const char* sep = lastSeparator(path);
    const char* name = sep ? sep + 1 : path;
    const char* dot = std::strrchr(name, '.');
    return dot && dot > path ? dot : nullptr;
}

void copyOut(char* result, std::string_view text)
{
    std::memcpy(result, text.data(), text.size());
    result[text.size()] = '\0';
}

}  // namespace
}  // namespace yvlib

using namespace yvlib;

extern "C" {

int PathAppend(char* path, const char* part)
{
    if (!path || !part) return 0;
    std::size_t n = std::strlen(path);
    std::string tail;
    if (n > 0 && !isSeparatorAt(path, n - 1)) tail += separatorFor(path);
    tail += part;
    appendCut(path, tail);
    return 1;
}

int PathAddExtension(char* path, const char* extension)
{
    if (!path || !extension) return 0;
    if (*extension == '.') ++extension;
    if (!*extension) return 0;
    std::size_t n = std::strlen(path);
    while (n > 0 && (path[n - 1] == ' ' || path[n - 1] == '\r' || path[n - 1] == '\n')) --n;
    path[n] = '\0';
    std::string tail;
    if (n == 0 || path[n - 1] != '.') tail += '.';
    tail += extension;
    appendCut(path, tail);
    return 1;
}

int PathRemoveFileSpec(char* path)
{
    const char* sep = path ? lastSeparator(path) : nullptr;
    if (!sep) return 0;
    path[sep - path] = '\0';
    return 1;
}

char* PathFindFileName(const char* path)
{
    if (!path) return nullptr;
    const char* sep = lastSeparator(path);
    return const_cast<char*>(sep ? sep + 1 : path);
}

char* PathFindExtension(const char* path)
{
    if (!path) return nullptr;
    return std::strrchr(PathFindFileName(path), '.');
}

char* PathRemoveExtension(char* path)
{
    char* dot = PathFindExtension(path);
    if (dot) *dot = '\0';
    return dot;
}

char* ChangeExtendFnPUB(char* result, const char* path, const char* extension)
{
    if (!result) return result;
    std::string_view p = path ? path : "";
    // An extension of at most three characters: a '.' among the last four,
    // and only in the file part, so "\x.y\z" keeps its file name.
    std::size_t keep = p.size();
    const char* sep = path ? lastSeparator(path) : nullptr;
    std::size_t nameStart = sep ? static_cast<std::size_t>(sep - path) + 1 : 0;
    for (std::size_t i = p.size(); i > 0 && p.size() - i < 4; --i) {
        if (i - 1 < nameStart) break;
        if (p[i - 1] == '.') {
            keep = i - 1;
            break;
        }
    }
    std::string out = std::string(p.substr(0, keep)) + "." + (extension ? extension : "");
    copyOut(result, cutText(out, kPathMax));
    return result;
}

void GetPureFileNameFnV(const char* path, char* result)
{
    if (!result) return;
    const char* sep = path ? lastInnerSeparator(path) : nullptr;
    if (!sep) {
        result[0] = '\0';
        return;
    }
    std::string name(sep + 1);
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot >= 1) name.resize(dot);
    copyOut(result, name);
}

void GetPathFromFileNameFnV(const char* path, char* result)
{
    if (!result) return;
    const char* sep = path ? lastInnerSeparator(path) : nullptr;
    if (!sep) {
        result[0] = '\0';
        return;
    }
    copyOut(result, std::string_view(path, static_cast<std::size_t>(sep - path) + 1));
}

void GetFileExtFnV(const char* path, char* result)
{
    if (!result) return;
    const char* dot = path && *path ? lastDotOfName(path) : nullptr;
    copyOut(result, dot ? dot + 1 : "");
}

int IsCharValidInFileNameFnBL(int character)
{
    static constexpr char kInvalid[] = "\"*/:<>?\\|";
    auto c = static_cast<char>(character & 0xFF);
    return c != '\0' && std::strchr(kInvalid, c) ? 0 : 1;
}

}  // extern "C"
