#include "designer/fonts.h"

#include "common/yvlib.h"
#include "platform/gdi/font_lists.h"
#include "platform/text.h"

#include <algorithm>

namespace designer {

namespace {

constexpr const char* kMruSection = "MRU Font List";
constexpr std::size_t kFaceBytes = 31;

const char* iniOf(const std::string& ini)
{
    return ini.empty() ? MQLGetIniFileName() : ini.c_str();
}

// A name as the face field of a record takes it: CP932, at most 31 bytes,
// never cut inside a double-byte character.
std::string faceName(const std::string& utf8)
{
    std::string cp = platform::text::cp932(utf8);
    std::size_t at = 0;
    while (at < cp.size()) {
        const auto c = static_cast<std::uint8_t>(cp[at]);
        const std::size_t width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        if (at + width > kFaceBytes) break;
        at += width;
    }
    cp.resize(std::min(at, cp.size()));
    return cp;
}

std::vector<std::string> asFaces(const std::vector<std::string>& utf8)
{
    std::vector<std::string> out;
    out.reserve(utf8.size());
    for (const std::string& name : utf8) out.push_back(faceName(name));
    return out;
}

}  // namespace

void FontLists::LoadFontListsFnV(const std::string& ini)
{
    LoadFontMruFnV(ini);
    const std::vector<platform::gdi::InstalledFamily> families = platform::gdi::installedFamilies();
    const platform::gdi::FaceLists lists = platform::gdi::buildFaceLists(families);
    faces_ = asFaces(lists.faces);
    vertical_ = asFaces(lists.vertical);
    sets_.clear();
    for (const auto& f : families) sets_.push_back({faceName(f.name), f.charsets});
}

void FontLists::LoadFontMruFnV(const std::string& ini)
{
    for (std::size_t i = 0; i < mru_.size(); ++i) {
        char buffer[kFaceBytes + 1] = {};
        const std::string key = "Font" + std::to_string(i + 1);
        GetPrivateProfileString(kMruSection, key.c_str(), "", buffer, sizeof buffer, iniOf(ini));
        mru_[i] = buffer;
    }
}

bool FontLists::SaveFontMruFnV(const std::string& ini) const
{
    bool ok = true;
    for (std::size_t i = 0; i < mru_.size(); ++i) {
        const std::string key = "Font" + std::to_string(i + 1);
        ok = WritePrivateProfileString(kMruSection, key.c_str(), mru_[i].c_str(), iniOf(ini)) != 0 && ok;
    }
    return ok;
}

void FontLists::AddFontMruFnV(std::string face)
{
    if (face == kFaceSeparator) return;
    if (!face.empty() && face[0] == '@') face.erase(0, 1);
    auto at = std::find(mru_.begin(), mru_.end(), face);
    if (at == mru_.end()) at = mru_.end() - 1;
    std::move_backward(mru_.begin(), at, at + 1);
    mru_[0] = face;
}

void FontLists::GetVerticalFaceFnV(std::string& face) const
{
    const std::string wanted = "@" + face;
    if (std::find(vertical_.begin(), vertical_.end(), wanted) != vertical_.end()) face = wanted;
}

std::uint8_t FontLists::GetFaceCharsetFnUB(const std::string& face) const
{
    return platform::gdi::faceCharset(EnumFaceCharsetsFnV(face));
}

std::vector<std::uint8_t> FontLists::EnumFaceCharsetsFnV(const std::string& face) const
{
    const std::string plain = !face.empty() && face[0] == '@' ? face.substr(1) : face;
    for (const FaceEntry& e : sets_)
        if (e.name == plain) {
            std::vector<std::uint8_t> sets = e.charsets;
            if (sets.size() > platform::gdi::kMostCharsets) sets.resize(platform::gdi::kMostCharsets);
            return sets;
        }
    return {};
}

std::vector<std::string> FontLists::faceBox() const
{
    std::vector<std::string> box;
    for (const std::string& r : mru_)
        if (!r.empty()) box.push_back(r);
    box.emplace_back(kFaceSeparator);
    box.insert(box.end(), faces_.begin(), faces_.end());
    return box;
}

}  // namespace designer
