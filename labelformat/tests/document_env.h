// A format document with the common library's boxes, a stand-in for the
// print engine's print condition and an observer that counts.
#pragma once

#include "fmt_builder.h"
#include "labelformat/format_document.h"

#include "platform/testing.h"

namespace labelformat::testing {

struct FakeConditions : PrintConditionSource {
    PrintConditionBytes settings{};
    std::vector<std::uint16_t> plugInTypes;
    bool item21 = true, item22 = true;
    FakeConditions()
    {
        settings.printerType = 1;
        settings.speed = 100;
        settings.contrast = 30;
        settings.cutCount = 1;
        settings.printerNumber = 1;
    }
    PrintConditionBytes load() override { return settings; }
    bool plugInOffers(std::uint16_t type) override
    {
        return std::find(plugInTypes.begin(), plugInTypes.end(), type) != plugInTypes.end();
    }
    bool offersItem21(std::uint16_t) override { return item21; }
    bool offersItem22(std::uint16_t) override { return item22; }
};

struct CountingObserver : FormatObserver {
    int replaced = 0, undoSteps = 0, undoResets = 0, objects = 0;
    void documentReplaced() override { ++replaced; }
    void undoStep() override { ++undoSteps; }
    void undoReset() override { ++undoResets; }
    void objectsChanged() override { ++objects; }
    std::vector<std::size_t> inserted;
    void insertedAt(std::size_t row) override { inserted.push_back(row); }
};

struct DocumentEnv {
    FormatMessages messages;
    FakeConditions conditions;
    CountingObserver observer;
    FormatDocument doc{messages, conditions, observer};
    platform::testing::TempDir dir;

    // Writes bytes as name in the folder and opens it; the open's result.
    int open(const std::string& bytes, const char* name = "label.fmt")
    {
        platform::testing::writeFile(dir / name, bytes);
        return doc.OpenFormatFileFnSW(dir / name);
    }
};

}  // namespace labelformat::testing
