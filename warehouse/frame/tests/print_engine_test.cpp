// The program's road to the print engine: opened by name from its folder,
// every entry resolved once with the engine header's type. The recording
// stand-in engine shows what the program calls; the real engine shows that
// start-up loads it from the program's folder.
#include "warehouse/frame/print_engine.h"
#include "frame_fixture.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "printengine/recording_engine.h"

#include <dlfcn.h>

#include <filesystem>

namespace frame::testing {
namespace {

namespace fs = std::filesystem;

// Each entry of the program's table has the type of the header's function.
#define FRAME_PRINT_ENGINE_CHECK(name) \
    static_assert(std::is_same_v<decltype(PrintEngineEntries::name), decltype(&::name)>);
FRAME_PRINT_ENGINE_ENTRIES(FRAME_PRINT_ENGINE_CHECK)
#undef FRAME_PRINT_ENGINE_CHECK

const fs::path kRecording = RECORDING_ENGINE;

class PrintEngineTest : public ::testing::Test {
protected:
    void TearDown() override { engine.close(); }
    // A program folder holding the libraries of the build, or the recording
    // engine under the engine's name.
    void installRecording() { fs::copy_file(kRecording, exe / PrintEngine::kLibraryName); }
    void installBuild()
    {
        for (const auto& f : fs::directory_iterator(platform::testing::buildExeDir()))
            if (f.path().extension() == ".so") fs::copy_file(f.path(), exe / f.path().filename());
    }
    template <typename Fn>
    Fn* control(const char* name)
    {
        void* h = ::dlopen((exe / PrintEngine::kLibraryName).c_str(), RTLD_NOW | RTLD_NOLOAD);
        Fn* fn = h ? reinterpret_cast<Fn*>(::dlsym(h, name)) : nullptr;
        if (h) ::dlclose(h);
        return fn;
    }
    std::string calls() { return control<decltype(YvRecordingCalls)>("YvRecordingCalls")(); }

    platform::testing::TempDir root;
    fs::path exe = [this] {
        fs::create_directories(root / "Exe");
        fs::create_directories(root / "Ini");
        return root / "Exe";
    }();
    LogRecorder log;
    PrintEngine engine;
};

TEST_F(PrintEngineTest, WithoutTheEngineEveryEntryIsNull)
{
    EXPECT_FALSE(engine.open(exe));
    EXPECT_FALSE(engine.available());
    EXPECT_EQ(engine.entries().YvSetFmtDbs, nullptr);
    EXPECT_EQ(engine.entries().YvPrintLabel, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("libYvBprdll.so"), std::string::npos);
}

TEST_F(PrintEngineTest, EntriesAreResolvedOnceAtOpening)
{
    installRecording();
    ASSERT_TRUE(engine.open(exe));
    EXPECT_TRUE(log.lines.empty()) << "every entry is there";
    EXPECT_EQ(calls(), "YvOpenDezDll \"\", \"\"\n");
    const PrintEngineEntries& e = engine.entries();
    EXPECT_EQ(e.YvSetFmtDbs("/labels/a.fmt", 0), 0);
    EXPECT_EQ(e.YvSetPrintData("\"1\",\"A\"", 1), 0);
    control<decltype(YvRecordingAnswer)>("YvRecordingAnswer")("YvPrintLabel", -1);
    EXPECT_EQ(e.YvPrintLabel(), -1);
    EXPECT_EQ(calls(),
              "YvOpenDezDll \"\", \"\"\nYvSetFmtDbs \"/labels/a.fmt\", 0\nYvSetPrintData \"\"1\",\"A\"\", 1\n"
              "YvPrintLabel\n");
    EXPECT_TRUE(engine.open(exe)) << "opening again keeps the engine";
    EXPECT_EQ(calls().find("YvOpenDezDll", 1), std::string::npos) << "and does not open it twice";
    engine.close();
    EXPECT_EQ(engine.entries().YvSetFmtDbs, nullptr);
}

TEST_F(PrintEngineTest, OpenedOnFirstUseAtTheFirstCallOnly)
{
    installRecording();
    engine.openOnFirstUse(exe);
    EXPECT_EQ(control<decltype(YvRecordingCalls)>("YvRecordingCalls"), nullptr) << "not loaded before it is used";
    EXPECT_TRUE(engine.canPrint());
    EXPECT_TRUE(engine.available());
    EXPECT_EQ(engine.YvSetPrintData("\"1\"", 1), 0);
    EXPECT_EQ(calls(), "YvOpenDezDll \"\", \"\"\nYvSetPrintData \"\"1\"\", 1\n") << "opened once";
    EXPECT_TRUE(log.lines.empty());
    engine.close();
    EXPECT_FALSE(engine.available()) << "closed stays closed";
}

TEST_F(PrintEngineTest, ThePrintCallsTakeTheProgramsTextAndHandTheEngineCp932)
{
    EXPECT_FALSE(engine.canPrint());
    EXPECT_EQ(engine.YvSetPrintHeadData("\"伝票\""), PrintEngine::kNoEntry) << "no engine, no call, no crash";
    EXPECT_EQ(engine.YvSetPrintData("\"品番\"", 1), PrintEngine::kNoEntry);
    EXPECT_EQ(engine.YvSetPrintFootData("3,4"), PrintEngine::kNoEntry);
    EXPECT_EQ(engine.YvPrintLabel(), PrintEngine::kNoEntry);
    installRecording();
    ASSERT_TRUE(engine.open(exe));
    EXPECT_TRUE(engine.canPrint());
    control<decltype(YvRecordingAnswer)>("YvRecordingAnswer")("YvSetPrintHeadData", 3);
    EXPECT_EQ(engine.YvSetPrintHeadData("\"伝票\",\"備考\""), 3) << "the engine's own answer";
    EXPECT_EQ(engine.YvSetPrintData("\"品番\",\"①\"", 1), 0);
    EXPECT_EQ(engine.YvSetPrintFootData("合計,4"), 0);
    control<decltype(YvRecordingAnswer)>("YvRecordingAnswer")("YvPrintLabel", -1);
    EXPECT_EQ(engine.YvPrintLabel(), -1) << "the engine's own answer";
    EXPECT_EQ(calls(), "YvOpenDezDll \"\", \"\"\nYvSetPrintHeadData \"" + platform::text::cp932("\"伝票\",\"備考\"") +
                           "\"\nYvSetPrintData \"" + platform::text::cp932("\"品番\",\"①\"") + "\", 1\nYvSetPrintFootData \"" +
                           platform::text::cp932("合計,4") + "\"\nYvPrintLabel\n");
}

// With no printer to take them the engine leaves its labels as files in
// its print folder. The first print that leaves one there says where, once
// a run; a print that leaves none, or files there before, say nothing.
struct LabelFolderCase {
    const char* name;
    const char* setting;  // [PRINTER DATA] RasterFolder, empty: none
    const char* folder;   // under the installation root
};
const LabelFolderCase kLabelFolders[] = {
    {"TheInstallationsPrintFolder", "", "Tmp/Print"},
    {"TheFolderTheEngineIsSetTo", "C:\\Labels\\Out", "Labels/Out"},
};

TEST_F(PrintEngineTest, TheFirstLabelLeftInThePrintFolderSaysWhereOnce)
{
    installRecording();
    for (const LabelFolderCase& c : kLabelFolders) {
        SCOPED_TRACE(c.name);
        engine.close();
        PrintEngine fresh;
        platform::testing::writeFile(root / "Ini" / "MARQUILL.INI",
                                     std::string("[PRINTER DATA]\r\nRasterFolder=") + c.setting + "\r\n");
        const fs::path folder = root / c.folder;
        fs::create_directories(folder);
        platform::testing::writeFile(folder / "earlier.ras", "a label of an earlier run");
        ASSERT_TRUE(fresh.open(exe));
        platform::ui::ScriptedResponder boxes;
        EXPECT_EQ(fresh.YvPrintLabel(), 0);
        EXPECT_TRUE(boxes.shown().empty()) << "nothing new in the folder";
        // What the engine leaves there when it prints (the stand-in writes
        // nothing itself).
        platform::testing::writeFile(folder / "label-1.ras", "label");
        boxes.then(platform::ui::Button::Ok);
        EXPECT_EQ(fresh.YvPrintLabel(), 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  "印刷データはプリンタに送られず、次のフォルダに画像ファイルとして保存されました。\r" +
                      folder.string() + "\rプリンタに印刷するには、フォーマットの出力先にプリンタを指定してください。");
        EXPECT_EQ(boxes.shown()[0].text, LabelFolderNote(folder));
        platform::testing::writeFile(folder / "label-2.ras", "label");
        EXPECT_EQ(fresh.YvPrintLabel(), 0);
        EXPECT_EQ(boxes.shown().size(), 1u) << "said once";
        fresh.close();
    }
}

TEST_F(PrintEngineTest, StartUpLoadsTheRealEngineFromTheProgramsFolder)
{
    installBuild();
    platform::testing::writeFile(root / "Ini" / "MARQUILL.INI", "[BackPrinting]\r\nMessage=STOP\r\n");
    ASSERT_TRUE(engine.open(exe));
    for (const auto& line : log.lines) ADD_FAILURE() << line.text;
    char version[8] = "";
    engine.entries().YvGetVersion(nullptr, version, nullptr);
    EXPECT_STREQ(version, "1.1");
    char message[16];
    EXPECT_EQ(engine.entries().YvGetErrorMessage(message, sizeof message), 1);
    EXPECT_STREQ(message, "STOP") << "the engine reads the settings of the program's installation";
    EXPECT_EQ(engine.entries().YvIsPrinting(), 0);
}

}  // namespace
}  // namespace frame::testing
