// The designer's font lists: the installed faces and their vertical faces
// (names as formats store them, CP932), the eight recent faces of the
// settings file and the offered sizes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace designer {

inline constexpr const char* kFaceSeparator = "================";
inline constexpr std::array<int, 28> kFontSizes{6,  7,  8,  9,  10, 11, 12, 14, 16, 18, 20, 22, 24, 26,
                                                28, 30, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 80};

struct FaceEntry {
    std::string name;  // CP932, at most 31 bytes
    std::vector<std::uint8_t> charsets;
};

class FontLists {
public:
    // The installed families and the recent faces of the settings file.
    void LoadFontListsFnV(const std::string& ini = {});
    void LoadFontMruFnV(const std::string& ini = {});
    bool SaveFontMruFnV(const std::string& ini = {}) const;
    // The separator is ignored, a leading "@" dropped; a face already
    // listed moves to the top, another pushes the eighth out.
    void AddFontMruFnV(std::string face);
    const std::string& GetDefaultFaceFnPUB() const { return mru_[0]; }
    // face becomes "@" + face when that vertical face is installed.
    void GetVerticalFaceFnV(std::string& face) const;
    // The set a face is created with (1 for a face not installed).
    std::uint8_t GetFaceCharsetFnUB(const std::string& face) const;
    // The sets a face covers, at most 30, in the order of the set table
    // (none for a face not installed).
    std::vector<std::uint8_t> EnumFaceCharsetsFnV(const std::string& face) const;

    const std::vector<std::string>& faces() const { return faces_; }
    const std::vector<std::string>& vertical() const { return vertical_; }
    const std::array<std::string, 8>& recent() const { return mru_; }
    // The lists as the face box shows them: recent faces, separator, faces.
    std::vector<std::string> faceBox() const;

private:
    std::vector<std::string> faces_, vertical_;
    std::vector<FaceEntry> sets_;
    std::array<std::string, 8> mru_;
};

}  // namespace designer
