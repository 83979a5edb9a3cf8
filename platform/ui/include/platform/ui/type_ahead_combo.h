// An editable list that completes what is typed, the item-code editor of
// the order screens: after each typed key the first item that begins with
// the typed text (any case) is chosen, the caret stays after the typed
// characters and the completed tail is selected, so that typing on
// replaces it. Deleting, moving the caret, Shift and Ctrl complete nothing,
// and neither does a text of blanks.
#pragma once

#include <QComboBox>
#include <QStringList>

namespace platform::ui {

class TypeAheadCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TypeAheadCombo(QWidget* parent = nullptr);

    // What the user typed: the text before a completed tail.
    QString typedText() const;
    // New items for a list that is filled while the user types: the typed
    // text and the caret after it stay as they were.
    void replaceItems(const QStringList& items);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void complete(int key, Qt::KeyboardModifiers modifiers);
};

}  // namespace platform::ui
