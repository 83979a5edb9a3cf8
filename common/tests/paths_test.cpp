/*
 * Runs the path functions over a table of small cases and then checks their limits. Each row
 * carries a callable that applies one operation to a 260-byte buffer and folds result code and
 * text into one string, so functions with different signatures share a single test. Paths are
 * CP932 bytes, in which the second byte of a character can be 0x5C, the same value as a backslash.
 * The rows with \x95\x5C make sure that such a byte is not taken for a separator.
 */
#include "platform/test_cases.h"
#include "support.h"

#include <cstring>
#include <functional>

namespace {

// One row: an operation on a path buffer, the result code and the buffer
// (or the text returned) afterwards.
struct PathCase {
    const char* name;
    // May change the buffer in place, so it needs a zero-terminated one with the full 260 bytes.
    std::function<std::string(char*)> run;  // returns the result as text
    std::string path;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(PathCase)

std::string orNull(const char* p)
{
    // A std::string cannot be built from a null pointer, and the marker also keeps null apart from
    // an empty text.
    return p ? std::string(p) : "<null>";
}

auto append(const char* part)
{
    // The buffer is read by the last +, after the call has changed it, so "1:\A\b" shows the
    // result code and the new content. The lambda keeps only the pointer to part, which is why the
    // rows pass literals.
    return [part](char* b) { return std::to_string(PathAppend(b, part)) + ":" + b; };
}
// Blanks and dots at the end of the name go first, so "name. " becomes "name.dat". An extension
// already there is kept, and an empty one or a lone dot is refused with 0.
auto addExtension(const char* ext)
{
    return [ext](char* b) { return std::to_string(PathAddExtension(b, ext)) + ":" + b; };
}
// The separator before the file name goes too, so "\file" becomes an empty text with result 1; 0
// means there was nothing to remove.
auto removeFileSpec()
{
    return [](char* b) { return std::to_string(PathRemoveFileSpec(b)) + ":" + b; };
}
// The extension is returned with its dot, and a dot in a folder name does not count.
auto findExtension()
{
    return [](char* b) { return orNull(PathFindExtension(b)); };
}
auto findFileName()
{
    return [](char* b) { return orNull(PathFindFileName(b)); };
}
auto removeExtension()
{
    return [](char* b) {
        // The address differs from run to run, so only its being null or not goes into the result.
        char* dot = PathRemoveExtension(b);
        return std::string(dot ? "dot" : "none") + ":" + b;
    };
}
// An extension of three letters is replaced, but a longer one is taken as part of the name:
// "label.html" becomes "label.html.bak".
auto changeExtension(const char* ext)
{
    return [ext](char* b) {
        char out[260];
        return std::string(ChangeExtendFnPUB(out, b, ext));
    };
}
auto into(void (*f)(const char*, char*))
{
    return [f](char* b) {
        char out[260];
        // Without this fill, a function that writes nothing for an empty result could pass on a
        // zero that happened to be there.
        std::memset(out, 'x', sizeof out);
        f(b, out);
        return std::string(out);
    };
}

// The rows also fix results that are easy to change by accident: the pure name of a path without a
// folder is empty, ".cfg" counts as a name and not as an extension, and the folder part of
// "\c.txt" is empty.
const PathCase kPaths[] = {
    {"append_to_folder", append("b"), "\\A", "1:\\A\\b"},
    {"append_after_separator", append("b"), "\\A\\", "1:\\A\\b"},
    {"append_to_empty", append("b"), "", "1:b"},
    {"append_linux_path", append("b"), "/tmp/A", "1:/tmp/A/b"},
    {"append_after_5c_second_byte", append("b"), "\\\x95\x5C", "1:\\\x95\x5C\\b"},
    {"add_extension", addExtension("dat"), "name. ", "1:name.dat"},
    {"add_extension_with_dot", addExtension(".bak"), "a.txt", "1:a.txt.bak"},
    {"add_extension_dot_only", addExtension("."), "a", "0:a"},
    {"add_extension_empty", addExtension(""), "a", "0:a"},
    {"remove_file_spec_none", removeFileSpec(), "file", "0:file"},
    {"remove_file_spec_root", removeFileSpec(), "\\file", "1:"},
    {"remove_file_spec", removeFileSpec(), "\\A\\b.txt", "1:\\A"},
    {"find_extension_in_folder_only", findExtension(), "\\dir.x\\file", "<null>"},
    {"find_last_extension", findExtension(), "file.tar.gz", ".gz"},
    {"find_file_name", findFileName(), "\\A\\b.txt", "b.txt"},
    {"find_file_name_after_kanji", findFileName(), "\\\x95\x5C\\x", "x"},
    {"find_file_name_plain", findFileName(), "b.txt", "b.txt"},
    {"remove_extension", removeExtension(), "\\A\\b.txt", "dot:\\A\\b"},
    {"remove_extension_none", removeExtension(), "\\A.d\\b", "none:\\A.d\\b"},
    {"change_extension", changeExtension("bak"), "\\A\\label.fmt", "\\A\\label.bak"},
    {"change_long_extension_appends", changeExtension("bak"), "\\A\\label.html", "\\A\\label.html.bak"},
    {"change_missing_extension", changeExtension("bak"), "\\A\\label", "\\A\\label.bak"},
    {"change_keeps_file_part", changeExtension("bak"), "\\x.y\\z", "\\x.y\\z.bak"},
    {"change_empty_path", changeExtension("bak"), "", ".bak"},
    {"pure_name", into(GetPureFileNameFnV), "\\A\\label.fmt", "label"},
    {"pure_name_without_folder", into(GetPureFileNameFnV), "label.fmt", ""},
    {"pure_name_dot_file", into(GetPureFileNameFnV), "\\A\\.cfg", ".cfg"},
    {"pure_name_linux", into(GetPureFileNameFnV), "/srv/fmt/label.fmt", "label"},
    {"folder_part", into(GetPathFromFileNameFnV), "\\A\\b\\c.txt", "\\A\\b\\"},
    {"folder_part_root_not_seen", into(GetPathFromFileNameFnV), "\\c.txt", ""},
    {"extension", into(GetFileExtFnV), "\\A\\b.txt", "txt"},
    {"extension_never_from_a_folder", into(GetFileExtFnV), "\\dir.x\\file", ""},
    {"extension_none", into(GetFileExtFnV), "file", ""},
    {"extension_of_empty", into(GetFileExtFnV), "", ""},
};

class Paths : public ::testing::TestWithParam<PathCase> {};

TEST_P(Paths, SplitAndJoin)
{
    const PathCase& c = GetParam();
    char buffer[260];
    // The operations write into their argument, so each row works on a copy and its own path stays
    // as it was.
    std::strcpy(buffer, c.path.c_str());
    EXPECT_EQ(c.run(buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Operations, Paths, ::testing::ValuesIn(kPaths), platform::testing::CaseName{});

TEST(PathLimits, AppendCutsAt259)
{
    char buffer[260];
    std::string long250(250, 'a');
    std::strcpy(buffer, long250.c_str());
    EXPECT_EQ(PathAppend(buffer, "0123456789012"), 1);
    // 250 characters, a separator and 13 more would make 264. The cut at 259 keeps eight of the 13
    // and leaves the last byte for the terminating zero, and the result is still 1.
    EXPECT_EQ(std::strlen(buffer), 259u);
    EXPECT_EQ(PathAppend(nullptr, "x"), 0);
    EXPECT_EQ(PathAppend(buffer, nullptr), 0);
    EXPECT_EQ(PathFindFileName(nullptr), nullptr);
}

TEST(PathLimits, ValidFileNameCharacters)
{
    for (char bad : std::string("\"*/:<>?\\|")) EXPECT_EQ(IsCharValidInFileNameFnBL(bad), 0) << bad;
    EXPECT_EQ(IsCharValidInFileNameFnBL(' '), 1);
    EXPECT_EQ(IsCharValidInFileNameFnBL('\t'), 1);
    // 0x81 is the first byte of a double-byte character in CP932, so it has to be allowed.
    EXPECT_EQ(IsCharValidInFileNameFnBL(0x81), 1);
    // Only the low byte counts: 0x13F ends in 0x3F, the question mark.
    EXPECT_EQ(IsCharValidInFileNameFnBL(0x100 + '?'), 0);
}

TEST(PathLimits, FileNameOfTempFile)
{
    const char* path = "\\Temp\\MqlTemp\\MQL1.tmp";
    // Five characters of "\Temp" and eight of "\MqlTemp" come before index 13, so the result
    // begins with the separator itself and points into the caller's string.
    EXPECT_EQ(GetFileNameOfTempFileFnPCH(path), path + 13);
    // Without a folder the whole text comes back. The string_view makes this a comparison of
    // characters, not of addresses.
    EXPECT_EQ(GetFileNameOfTempFileFnPCH("MQL1.tmp"), std::string_view("MQL1.tmp"));
}

}  // namespace
