#include "warehouse/kit/combo.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/messages.h"
#include "warehouse/values/files.h"
#include "warehouse/values/lookups.h"

#include "platform/text.h"

#include "platform/vb.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>

namespace kit {
namespace {

std::string itemText(const QComboBox& combo, int i)
{
    return combo.itemText(i).toStdString();
}

constexpr int kMaxComboItems = 32767;
// The item master's list of the warehouses, and the width of the dash
// entry above them.
constexpr int kWarehouseDashWidth = 15;

}  // namespace

int ComboPrefixIndex(const QComboBox& combo, std::string_view typed)
{
    for (int i = 0; i < combo.count(); ++i)
        if (itemText(combo, i).starts_with(typed)) return i;
    return -1;
}

int FindComboItem(QComboBox& combo, std::string_view text, bool select)
{
    if (combo.count() == 0) return -1;
    const std::string wanted(text.substr(0, text.find_last_not_of(' ') + 1));
    int found = -1;
    if (!wanted.empty()) {
        for (int i = 0; i < combo.count() && found < 0; ++i) {
            const std::string item = itemText(combo, i);
            if (item == wanted || values::ComboCode(item) == wanted) found = i;
        }
    }
    if (found < 0) found = ComboPrefixIndex(combo, wanted);
    if (found < 0) {
        combo.setCurrentIndex(0);
        return -1;
    }
    if (select) combo.setCurrentIndex(found);
    return found;
}

int FillComboFromResult(QComboBox& combo, int rowCount, bool codeAndName, bool addDashItem, int dashWidth, int limit)
{
    combo.clear();
    int added = 0;
    if (rowCount > 0) {
        const int slot = values::OpenFileSlot(frame::program().paths.queryResultFile, values::kRead);
        if (slot < 0) return 0;
        std::fstream& in = *values::SlotFile(slot);
        const int most = std::min(limit > 0 ? limit : kMaxComboItems, kMaxComboItems);
        std::string line;
        std::getline(in, line);  // the column names
        while (combo.count() < most && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string text = platform::text::utf8(line);
            std::string item = frame::NthField(text, 1, "\t");
            if (codeAndName) item += std::string(values::kComboColon) + frame::NthField(text, 2, "\t");
            combo.addItem(QString::fromStdString(item));
            ++added;
        }
        values::CloseFileSlot(slot);
    }
    if (addDashItem) combo.insertItem(0, QString(std::max(0, dashWidth), '-'));
    if (combo.count() > 0) combo.setCurrentIndex(0);
    return added;
}

void FillComboBlankFirst(QComboBox& combo, int rowCount)
{
    FillComboFromResult(combo, rowCount, true, false, 0);
    combo.insertItem(0, "");
}

void AddComboNote(QComboBox& combo, const std::string& note)
{
    if (note.empty()) return;
    combo.addItem(QString::fromStdString(note));
    if (auto* items = qobject_cast<QStandardItemModel*>(combo.model()))
        items->item(combo.count() - 1)->setEnabled(false);
}

void ChooseComboItem(QComboBox& combo, std::string_view text, int otherwise)
{
    if (FindComboItem(combo, text, false) >= 0)
        FindComboItem(combo, text, true);
    else
        combo.setCurrentIndex(otherwise);
}

void RefillComboKeepingIndex(QComboBox& combo, int rowCount, bool codeAndName, bool addDashItem, int dashWidth)
{
    const int index = combo.currentIndex();
    QSignalBlocker quiet(&combo);
    FillComboFromResult(combo, rowCount, codeAndName, addDashItem, dashWidth);
    combo.setCurrentIndex(std::clamp(index, 0, std::max(0, combo.count() - 1)));
}

std::string ListedEntry(const QComboBox& combo, const std::string& text)
{
    const std::string code = values::ComboCode(text);
    if (code.empty()) return {};
    for (int i = 0; i < combo.count(); ++i) {
        const std::string item = itemText(combo, i);
        if (item == text || values::ComboCode(item) == code) return item;
    }
    return {};
}

void FillWarehouseFilter(QComboBox& combo)
{
    FillComboFromResult(combo, values::QueryCodeList(values::kStockList), true, true, kWarehouseDashWidth);
}

std::string FilterCode(const std::string& entry)
{
    return entry == kDash ? std::string() : values::ComboCode(entry);
}

std::string SelectedComboCode(const QComboBox& combo)
{
    const std::string text = combo.currentText().toStdString();
    if (!text.empty() && text.find_first_not_of('-') == std::string::npos) return {};
    return values::ComboCode(text);
}

namespace {

// Typed characters collect for a second; each one selects the first item
// that begins with all of them.
class TypeAhead : public QObject {
public:
    explicit TypeAhead(QComboBox* combo) : QObject(combo), combo_(combo)
    {
        reset_.setSingleShot(true);
        reset_.setInterval(1000);
        connect(&reset_, &QTimer::timeout, this, [this] { typed_.clear(); });
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || combo_->isEditable()) return false;
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (t.isEmpty() || !t[0].isPrint()) return false;
        typed_ += t.toStdString();
        reset_.start();
        const int i = ComboPrefixIndex(*combo_, typed_);
        if (i >= 0) combo_->setCurrentIndex(i);
        return true;
    }

private:
    QComboBox* combo_;
    std::string typed_;
    QTimer reset_;
};

}  // namespace

void EnableComboTypeAhead(QComboBox& combo)
{
    new TypeAhead(&combo);
}

void OnNewChoice(QComboBox& box, int last, std::function<void()> run)
{
    QObject::connect(&box, &QComboBox::activated, &box, [last, run = std::move(run)](int index) mutable {
        if (index == last) return;
        last = index;
        run();
    });
}

BeforeDropDown::BeforeDropDown(QComboBox& box, std::function<void()> run) : QObject(&box), run_(std::move(run))
{
    box.installEventFilter(this);
}

bool BeforeDropDown::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) run_();
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        if (key->key() == Qt::Key_F4 || (alt && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up))) run_();
    }
    return false;
}

}  // namespace kit
