// The splash window "MarquillInfoClass": the program's picture with its
// version in a framed box whose text keeps its right edge at x 422, shown
// for three seconds at start unless the system flags' bit 30 says not to.
#pragma once

#include <QRect>
#include <QWidget>

#include <string>

namespace designer::app {

// Where the version text and its frame go for a text this wide and high
// (pixels): the frame from x 414 - width to 430 and y 170 to 172 + height,
// the text from x 422 - width at y 171.
struct SplashVersionBox {
    QRect frame;
    QRect text;
};
SplashVersionBox splashVersionBox(int textWidth, int textHeight);

class SplashWindow : public QWidget {
public:
    explicit SplashWindow(const std::string& version);
    // Ends the window, as its timer does after three seconds.
    void finish();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    QString version_;
};

// Shows the splash window for 3 s; none when the system flags suppress it.
// The window deletes itself when its time is up.
SplashWindow* ShowSplashFnV();

}  // namespace designer::app
