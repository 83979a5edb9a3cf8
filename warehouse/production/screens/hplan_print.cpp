// The mixing instruction screen's prints: the order labels of every open
// batch or of the open batches of the order in the order box, one job per
// batch with the stop button.
#include "hplan_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/label_run.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/production/combination.h"
#include "warehouse/production/screens/frm_hplan.h"
#include "warehouse/values/text.h"

#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/kit/dialogs.h"
#include "warehouse/parts/item_pictures.h"
#include "warehouse/users/person.h"
#include "platform/ui/screen.h"

#include <QComboBox>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>

#include <cctype>
#include <cstdio>
#include <memory>

namespace production {

namespace ui = platform::ui;

namespace hplan {

std::string LabelRecord(const kit::ResultRow& r)
{
    return kit::PrintRecord({r.field(2), r.field(3), r.field(4), r.field(5), r.field(1), r.field(6), r.field(7),
                             r.field(8), r.field(9), values::FormatQtyText(r.field(10), 1, values::kGoodsQty)});
}

std::string PlainNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

namespace {

std::string quantity(double value)
{
    return values::FormatQty(value, 1, values::kGoodsQty);
}

// Fields 1 to 5 of a material's record: code and name plain, the recipe
// quantity quoted, flag and unit plain.
std::string materialFields(const SheetMaterial& m)
{
    return m[0] + "," + m[1] + "," + values::QuotePrintField(values::FormatQtyText(m[6], 1, values::kGoodsQty)) +
           "," + m[3] + "," + m[4];
}

}  // namespace

SheetRecords StandardSheet(std::span<const SheetMaterial> materials)
{
    SheetRecords out;
    for (const SheetMaterial& m : materials)
        out.data.push_back(materialFields(m) + "," + m[5] + "," + PlainNumber(values::ToDoubleOrZero(m[2])));
    return out;
}

SheetRecords GroupedSheet(std::span<const SheetMaterial> materials, double productionQty)
{
    SheetRecords out;
    std::string group;
    double total = 0;
    for (const SheetMaterial& m : materials) {
        const std::string g = platform::vb::Trim(m[5]);
        std::string shownGroup;
        if (g != group) {
            if (group == kCentreGroup) {
                out.data.push_back(",," + values::QuotePrintField(quantity(total)) + ",," + m[4] + ",," +
                                   values::QuotePrintField(quantity(productionQty * total / 1000)));
                out.data.push_back(",,,,,,");
            }
            if (group.empty() || group == kCentreGroup) {
                group = g;
                shownGroup = g;
            }
        }
        const double target = values::ToDoubleOrZero(m[2]);
        if (group == kCentreGroup) total += target;
        out.data.push_back(materialFields(m) + "," + shownGroup + "," +
                           values::QuotePrintField(quantity(target * productionQty / 1000)));
    }
    out.foot = values::QuotePrintField(quantity(total / 1000));
    return out;
}

}  // namespace hplan

std::unique_ptr<QTemporaryFile> hplan::SheetPicture(const std::string& code, const std::string& type)
{
    parts::ItemPictures pictures;
    parts::ItemPicture stored;
    if (pictures.LoadItemPicture(code, type, 0, stored) != 1 || stored.png.isEmpty()) return nullptr;
    std::string error;
    const QByteArray scaled =
        parts::ScaleItemPicture(stored.png, parts::kItemPictureSide, parts::kItemPictureSide, error);
    QImage image;
    if (scaled.isEmpty() || !image.loadFromData(scaled)) return nullptr;
    std::string extension;
    if (const std::size_t dot = stored.name.find_last_of('.'); dot != std::string::npos)
        for (const char c : stored.name.substr(dot + 1))
            if (std::isalnum(static_cast<unsigned char>(c)) && extension.size() < 8) extension += c;
    auto file = std::make_unique<QTemporaryFile>(
        QString::fromStdString(frame::program().paths.tmp + "sheetXXXXXX" + (extension.empty() ? "" : "." + extension) +
                               ".bmp"));
    if (!file->open() || !image.save(file.get(), "BMP")) return nullptr;
    file->close();
    return file;
}

// The product table of the sheets: that of the first line's product, else
// by the order number's ninth character.
std::string Frm_HPlan::sheetProductTable(const std::string& orderNo)
{
    const ui::FlexGrid& g = *grid();
    if (lines().NewEntryRow() > 1) {
        const std::string table = mix_->GetTable(platform::vb::Trim(g.textMatrix(1, kHProduct)));
        if (!table.empty()) return table;
    }
    return orderNo.size() >= 9 && orderNo[8] == '0' ? "t_goods" : "t_semigoods";
}

void Frm_HPlan::SCmd_Print_Click()
{
    const std::string orderNo = platform::vb::Trim(order().box().currentText().toStdString());
    Cls_Combination& c = *mix_;
    const std::string table = sheetProductTable(orderNo);
    c.OrderNo = orderNo;
    const std::int32_t n = c.GetSheetBatches(table);
    if (n <= 0) {
        frame::WarningBox("印刷対象データがありません！");
        return;
    }
    // Read at once: the material lists write the result file after it.
    const kit::ResultRows batches(n);
    if (!kit::LoadFormatOfKey("CombiRequestList")) return;
    if (!frame::ConfirmBox("リストを印刷します、よろしいですか？")) return;
    const kit::OffWhileRunning off(controls().get<QPushButton>("SCmd_Print"));
    kit::ProgressRun progress(this);
    if (kit::Frm_ProgressDialog* d = progress.dialog()) {
        d->setWindowTitle("配合指示書印刷中．．．");
        d->offerStop();
        d->PB->setRange(0, static_cast<int>(batches.size()));
        d->PB->setValue(0);
        platform::ui::doEvents();
    }
    const frame::PrintEngine& engine = frame::printEngine();
    const bool grouped = context().editionKey == "BWRE";
    // The pictures of the run, removed with it however it ends.
    std::vector<std::unique_ptr<QTemporaryFile>> pictures;
    for (const kit::ResultRow batch : batches) {
        std::vector<std::string> head;
        for (int f = 1; f <= 14; ++f) head.push_back(batch.field(f));
        pictures.push_back(hplan::SheetPicture(head[3], head[4]));
        const QTemporaryFile* picture = pictures.back().get();
        const double productionQty = values::ToDoubleOrZero(head[11]);
        head.push_back(users::loginUser().name);
        head.push_back(picture ? picture->fileName().toStdString() : std::string());
        head.push_back(hplan::PlainNumber(productionQty * values::ToDoubleOrZero(head[6])));
        std::string headRecord;
        for (const std::string& f : head) headRecord += (headRecord.empty() ? "" : ",") + values::QuotePrintField(f);
        engine.YvSetPrintHeadData(headRecord);

        c.OrderNo = head[0];
        c.CurrentNum = head[13];
        std::vector<hplan::SheetMaterial> materials;
        for (const kit::ResultRow m : kit::ResultRows(c.GetPrintList()))
            materials.push_back({m.field(1), m.field(2), m.field(3), m.field(4), m.field(5), m.field(6), m.field(7)});
        if (!materials.empty()) {
            const hplan::SheetRecords records =
                grouped ? hplan::GroupedSheet(materials, productionQty) : hplan::StandardSheet(materials);
            for (std::size_t i = 0; i < records.data.size(); ++i) engine.YvSetPrintData(records.data[i], i == 0 ? 1 : 0);
            if (records.foot) engine.YvSetPrintFootData(*records.foot);
            if (engine.YvPrintLabel() == -1 &&
                !frame::ConfirmBox("配合指示書の印刷に失敗しました。続けて印刷しますか？"))
                return;
        }
        if (frame::ReadSetting("SYSTEM", "CombineList", frame::kNumberMode, frame::program().paths.settingsFile)
                .asNumber() == 1)
            return;
        if (kit::Frm_ProgressDialog* d = progress.dialog()) {
            d->PB->setValue(d->PB->value() + 1);
            platform::ui::doEvents();
            if (d->gFrm_Prog_Stop) {
                if (frame::ConfirmBox("配合指示書の印刷を中止します、よろしいですか？")) return;
                d->gFrm_Prog_Stop = false;
            }
        }
    }
}

void Frm_HPlan::printLabels(const std::string& orderNo)
{
    const std::int32_t n = mix_->GetLabelList(orderNo);
    if (n <= 0) {
        frame::WarningBox("発行対象のデータがありません。");
        return;
    }
    // Read at once: the jobs run events, and no later query may write the
    // file under them.
    const kit::ResultRows rows(n);
    if (!kit::LoadFormatOfKey("ComiOrderLabelRZ")) return;
    kit::RunLabels(this, rows.size(), [&](std::size_t i) { return hplan::LabelRecord(rows[i]); });
}

void Frm_HPlan::SCmd_DpLblPrt_Click()
{
    if (!frame::ConfirmBox("伝票ラベルを発行します、よろしいですか？")) return;
    printLabels({});
}

void Frm_HPlan::SCmd_reprint_Click()
{
    const std::string orderNo = platform::vb::Trim(order().box().currentText().toStdString());
    if (orderNo.empty()) {
        frame::ErrorBox("伝票を選択してください。");
        return;
    }
    if (!frame::ConfirmBox("伝票ラベルを再発行します、よろしいですか？")) return;
    printLabels(orderNo);
}

}  // namespace production
