#include "side_files.h"

#include "common/yvlib.h"
#include "file_names.h"
#include "format_queries.h"
#include "format_state.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <array>
#include <cstring>
#include <string>

namespace printengine {
namespace {

namespace fs = std::filesystem;
namespace text = platform::text;

constexpr std::size_t kCalloutKindPart = 128, kCalloutPathAt = 41, kCalloutPathArea = 260;
constexpr std::uint16_t kMostSideNumber = 1000;  // higher key numbers name side copy 0
constexpr std::array<const char*, 4> kSideExtensions{".bp1", ".bp2", ".bp3", ".bp4"};

// The last '\' or '/' of a system-code-page path that is not the second
// byte of a double-byte character; npos when there is none.
std::size_t lastSeparator(std::string_view path)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); i += text::charBytes(path, i))
        if (path[i] == '\\' || path[i] == '/') last = i;
    return last;
}

// The file name of a path without its folder and its extension.
std::string pureName(std::string_view path)
{
    const std::size_t sep = lastSeparator(path);
    std::string name(sep == std::string_view::npos ? path : path.substr(sep + 1));
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot >= 1) name.resize(dot);
    return name;
}

// A name that can only name a file of the folder it is put in: no
// separators, no control bytes, no name made of dots.
std::string safeName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = text::charBytes(name, i);
        const auto c = static_cast<unsigned char>(name[i]);
        if (n == 1 && (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == 0x7F))
            out += '_';
        else
            out.append(name.substr(i, n));
        i += n;
    }
    for (std::size_t at; (at = out.find("..")) != std::string::npos;) out.replace(at, 2, "_.");
    if (out.empty() || out.front() == '.') out.insert(out.begin(), '_');
    return out;
}

std::string sidePath(const std::string& name, std::size_t extension)
{
    return std::string(GetTempPathFnPUB()) + "/" + safeName(name) + kSideExtensions[extension];
}

fs::path installRoot()
{
    static int marker;
    return platform::paths::moduleFolder(&marker).parent_path();
}

// A path as formats write it, made a path of this machine: relative paths
// from base.
fs::path machinePath(std::string_view path, const fs::path& base)
{
    std::string local(path);
    for (std::size_t i = 0; i < local.size(); i += text::charBytes(local, i))
        if (local[i] == '\\') local[i] = '/';
    return platform::paths::localPath(text::utf8(local), installRoot(), base).lexically_normal();
}

bool inside(const fs::path& path, const fs::path& folder)
{
    if (folder.empty()) return false;
    const fs::path rel = path.lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
}

// Where data may name files: beside the current format (or database
// file), the installation's data folder and the private temporary folder.
std::vector<fs::path> dataRoots()
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    std::vector<fs::path> roots{installRoot() / "Dat", privateTempFolder()};
    for (const char* current : {formatState().FmtNamePUB, formatState().DbsNamePUB})
        if (current[0]) roots.push_back(machinePath(current, cwd).parent_path());
    return roots;
}

bool hasParentPart(std::string_view path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
        if (path.substr(start, i - start) == "..") return true;
        start = i + 1;
    }
    return false;
}

}  // namespace

void putPath(char* out, const std::string& path)
{
    const std::string_view cut = text::cutBytes(path, kPathSize - 1);
    std::memcpy(out, cut.data(), cut.size());
    out[cut.size()] = '\0';
}

fs::path enginePath(std::string_view path)
{
    std::error_code ec;
    return machinePath(path, fs::current_path(ec));
}

fs::path privateTempFolder()
{
    return fs::path(text::utf8(GetTempPathFnPUB()));
}

std::optional<fs::path> dataPath(std::string_view path)
{
    if (path.empty() || hasParentPart(path)) return std::nullopt;
    // "\name" (one backslash) is a file of the temporary folder.
    if (path.size() > 1 && path[0] == '\\' && path[1] != '\\') {
        const std::string_view name = path.substr(1);
        if (lastSeparator(name) != std::string_view::npos) return std::nullopt;
        return privateTempFolder() / text::utf8(name);
    }
    const std::vector<fs::path> roots = dataRoots();
    const fs::path base = roots.size() > 2 ? roots[2] : installRoot();
    fs::path local = machinePath(path, base);
    for (const fs::path& root : roots)
        if (inside(local, root)) return platform::paths::findIgnoringCase(local).value_or(local);
    return std::nullopt;
}

int IsBpFileFnB(const char* name)
{
    if (!name) return 0;
    const std::string_view n(name);
    if (n.size() < 4) return 0;
    for (const char* ext : kSideExtensions)
        if (n.substr(n.size() - 4) == ext) return 1;
    return 0;
}

void GetLinkBpNameFnV(std::size_t link, const char* dbsPath, char* out)
{
    if (!out) return;
    const std::string_view path(dbsPath ? dbsPath : "");
    std::string name;
    if (!path.empty() && path[0] == '[') {
        // A data source's table: "[Orders]xyz" keeps "Orders]".
        const std::size_t close = path.find(']');
        name = std::string(path.substr(1, close == std::string_view::npos ? std::string_view::npos : close));
    } else {
        name = pureName(path);
    }
    putPath(out, sidePath(name, std::min<std::size_t>(link, 2)));
}

int GetCalloutBpNameFnB(std::size_t object, char* out)
{
    if (!out) return 0;
    out[0] = '\0';
    if (object >= objectCount()) return 0;
    const labelformat::RecordView r = recordAt(object);
    const std::string source = r.text(kCalloutKindPart + kCalloutPathAt, kCalloutPathArea);
    if (source.size() >= 4 && source.substr(source.size() - 4) == kSideExtensions[3]) {
        putPath(out, source);
        return 0;
    }
    const std::uint16_t first = r.u16(kCalloutKindPart);
    const std::string number = std::to_string(first >= kMostSideNumber ? 0 : first);
    putPath(out, sidePath(pureName(source) + number, 3));
    return 1;
}

}  // namespace printengine
