// The libraries that carry the bitmap module export its seven entry points
// under their plain names, and keep the module's other functions to
// themselves.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kExported[] = {"BitmapToDIB",          "CompareBitmapFnSW", "DIBNumColors",       "FindDIBBits",
                                 "InitBitmapInfoHeader", "PaletteSize",       "PrintHeadProtectFnV"};
const char* const kKept[] = {"CreateMonoPaletteFnH", "ShowDibErrorFnV", "SaveDibFileFnB", "SaveBitmapFileFnB",
                             "ToMonoBitmapFnHB"};

class Carriers : public ::testing::TestWithParam<const char*> {};

TEST_P(Carriers, ExportTheSevenEntryPoints)
{
    void* library = ::dlopen(GetParam(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const char* name : kExported) EXPECT_NE(::dlsym(library, name), nullptr) << name;
    for (const char* name : kKept) EXPECT_EQ(::dlsym(library, name), nullptr) << name;
    ::dlclose(library);
}

INSTANTIATE_TEST_SUITE_P(Bitmap, Carriers, ::testing::Values(YVDRW_LIBRARY),
                         [](const ::testing::TestParamInfo<const char*>&) { return std::string("YvDrw"); });

}  // namespace
