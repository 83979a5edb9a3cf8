// An instruction screen's fixture with the recording stand-in engine in
// the program's folder and list formats in the Rft folder: the engine's
// calls read as they come, a function key pressed where the focus is.
#pragma once

#include "warehouse/frame/print_engine.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace goodslines::testing {

template <class Screen>
class ListPrintTest : public Screen {
protected:
    // The engine loaded, and an empty format file of each name.
    void loadEngine(std::initializer_list<const char*> formats)
    {
        std::filesystem::copy_file(RECORDING_ENGINE, this->root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(this->root_.exe()));
        std::filesystem::create_directories(this->root_.rft());
        for (const char* f : formats) std::ofstream(this->root_.rft() / f) << "format";
        newCalls();
    }
    void TearDown() override
    {
        frame::printEngine().close();
        Screen::TearDown();
    }
    // The engine's calls since the last look.
    std::vector<std::string> newCalls()
    {
        std::vector<std::string> all = this->engineCalls();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    // The calls of one key press where the focus is, answered by the boxes
    // queued before.
    std::vector<std::string> press(Qt::Key k)
    {
        newCalls();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &this->grid(), k);
        return newCalls();
    }
    std::string formatCall(const char* file) const
    {
        return "YvSetFmtDbs \"" + (this->root_.rft() / file).string() + "\", 0";
    }

private:
    std::size_t seen_ = 0;
};

}  // namespace goodslines::testing
