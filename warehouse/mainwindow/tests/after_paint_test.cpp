// Work left until a window's first paint: not before it, once after it,
// and never for a window that went first.
#include "warehouse/mainwindow/after_paint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace mainwindow {
namespace {

// Notes its paints in the same list as the work, so that the order shows.
class Noted : public QWidget {
public:
    explicit Noted(std::vector<std::string>& notes) : notes_(notes) { resize(80, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        notes_.push_back("paint");
    }

private:
    std::vector<std::string>& notes_;
};

TEST(AfterFirstPaint, RunsOnceAfterThePaintAndNeverBefore)
{
    std::vector<std::string> notes;
    Noted window(notes);
    AfterFirstPaint(&window, [&] { notes.push_back("work"); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(notes.empty()) << "ran before the window was shown";
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.size() >= 2; }, 5000));
    EXPECT_EQ(notes[0], "paint");
    EXPECT_EQ(notes[1], "work");
    window.repaint();
    window.update();
    QTest::qWait(50);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "work"), 1);
    EXPECT_GE(std::count(notes.begin(), notes.end(), "paint"), 2);
}

TEST(AfterFirstPaint, AWindowGoneBeforeItsPaintRunsNothing)
{
    std::vector<std::string> notes;
    bool ran = false;
    {
        auto* window = new Noted(notes);
        AfterFirstPaint(window, [&] { ran = true; });
        window->show();
        delete window;  // before the event loop painted it
    }
    QTest::qWait(50);
    EXPECT_FALSE(ran);
}

// Deletes the window from the event loop, queued at its first paint
// before the work is (a filter installed later sees the event first).
class DeleteAfterPaint : public QObject {
public:
    explicit DeleteAfterPaint(QWidget* window) : window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && window_) {
            window_->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [w = window_] { delete w; }, Qt::QueuedConnection);
            window_ = nullptr;
        }
        return false;
    }

private:
    QWidget* window_;
};

TEST(AfterFirstPaint, AWindowGoneBetweenItsPaintAndTheWorkRunsNothing)
{
    std::vector<std::string> notes;
    bool ran = false;
    QPointer<Noted> window = new Noted(notes);
    AfterFirstPaint(window, [&] { ran = true; });
    DeleteAfterPaint deleter(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(notes, std::vector<std::string>{"paint"});
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace mainwindow
