/*
 * Scales, stores and loads the pictures of a part, which sit in numbered slots of a t_item_image
 * row found by code and type. ChooseItemPicture turns a file into a bounded PNG, the store methods
 * write name and bytes, and the load methods read and decode them again. The free functions report
 * failure as an empty result plus an error text, while the database methods raise RecordFault
 * inside guarded. Every decode goes through DecodeItemImage, so files and stored bytes meet the
 * same size limit.
 */
#include "warehouse/parts/item_pictures.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace parts {
namespace {

// The columns of each slot: the program's own names, never a user's text.
struct SlotColumns {
    // Passed to writable and quoted in a fault text; no SQL is built from it.
    const char* name;
    const char* loadName;
    const char* loadData;
    const char* update;  // name and bytes of an existing row
    const char* insert;  // a new row with this slot only
};
// Column names cannot be bound as parameters, so each slot has complete statements of its own.
// UPDATE and INSERT take name, bytes, code and type in the same order, which lets one parameter
// list serve both; keep that order when adding a slot.
constexpr std::array<SlotColumns, kItemPictureSlots> kSlots = {{
    {"image_name1", "SELECT image_name1 FROM t_item_image WHERE code = ? AND type = ?",
     "SELECT image_data1 FROM t_item_image WHERE code = ? AND type = ?",
     "UPDATE t_item_image SET image_name1 = ?, image_data1 = ? WHERE code = ? AND type = ?",
     "INSERT INTO t_item_image (image_name1, image_data1, code, type) VALUES (?, ?, ?, ?)"},
    {"image_name2", "SELECT image_name2 FROM t_item_image WHERE code = ? AND type = ?",
     "SELECT image_data2 FROM t_item_image WHERE code = ? AND type = ?",
     "UPDATE t_item_image SET image_name2 = ?, image_data2 = ? WHERE code = ? AND type = ?",
     "INSERT INTO t_item_image (image_name2, image_data2, code, type) VALUES (?, ?, ?, ?)"},
}};

bool validSlot(int slot)
{
    return slot >= 0 && slot < kItemPictureSlots;
}

// Nearest whole number, a half to the even one (the default rounding mode).
int roundHalfEven(double v)
{
    // 2.5 gives 2 and 3.5 gives 4. A side of 0.5 or less becomes 0, which ScaleItemPicture
    // refuses.
    return static_cast<int>(std::nearbyint(v));
}

// Drops the folders and the outer spaces but keeps inner ones: "/a/ part 1.png" gives "part
// 1.png". A name of spaces alone gives an empty string.
std::string fileNameOf(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const std::size_t b = name.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(' ') - b + 1);
}

// The file's bytes when it is a regular file of at most limit bytes.
std::optional<QByteArray> readBounded(const std::string& path, std::size_t limit, std::string& error)
{
    // The error_code overloads report a missing or unreachable file through ec instead of
    // throwing.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        error = "画像ファイルを開けません: " + path;
        return std::nullopt;
    }
    // Measured before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly limit bytes passes. The shift turns bytes into whole megabytes for the message:
    // 20971520 becomes 20.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > limit) {
        error = "画像ファイルが大きすぎます（最大" + std::to_string(limit >> 20) + "MB）: " + path;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    // Fails when fewer bytes arrive than were measured, so a file cut short in the meantime is
    // refused rather than padded with zeros.
    if (!in.read(bytes.data(), bytes.size())) {
        error = "画像ファイルを読めません: " + path;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

QImage DecodeItemImage(const QByteArray& bytes, std::string& error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The product below is computed in 64 bits because a header can claim large sides: 40000 ×
    // 40000 × 4 is 6,400,000,000, too much for a 32-bit int.
    const QSize size = reader.size();
    // The header's claim is checked before a pixel is decoded; a format
    // that cannot tell its size in advance is held by Qt's own allocation
    // limit instead.
    if (size.isValid() && std::int64_t(size.width()) * size.height() * 4 > kMostDecodedBytes) {
        error = "画像が大きすぎます（" + std::to_string(size.width()) + "×" + std::to_string(size.height()) + "）。";
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        error = "画像を読み込めません: " + reader.errorString().toStdString();
        return {};
    }
    return image;
}

QByteArray ScaleItemPicture(const QByteArray& source, int largestWidth, int largestHeight, std::string& error)
{
    const QImage image = DecodeItemImage(source, error);
    if (image.isNull()) return {};
    const double w = image.width(), h = image.height();
    // The smaller of the two factors fits both limits and keeps the proportions. For a 200×200
    // box, 800×600 gives 0.25 and 0.333, so the result is 200×150. The factor is not capped at 1,
    // so 100×50 grows to 200×100.
    double scale = largestWidth / w;
    if (scale > largestHeight / h) scale = largestHeight / h;
    const int tw = roundHalfEven(w * scale), th = roundHalfEven(h * scale);
    // A very long, thin picture can lose a side: 1000×2 in a 200×200 box has factor 0.2, and a
    // height of 0.4 rounds to 0.
    if (tw <= 0 || th <= 0) {
        error = "画像を" + std::to_string(largestWidth) + "×" + std::to_string(largestHeight) +
                "に縮めると幅か高さが0になります。";
        return {};
    }
    // The target size already keeps the proportions, so Qt is told to use exactly tw by th. ARGB32
    // has an alpha channel, so transparency carries over into the PNG.
    const QImage scaled =
        image.convertToFormat(QImage::Format_ARGB32).scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "png");
    if (!writer.write(scaled)) {
        error = "PNG画像を作れません: " + writer.errorString().toStdString();
        return {};
    }
    return png;
}

std::optional<ItemPicture> ChooseItemPicture(const std::string& path, std::string& error)
{
    const std::optional<QByteArray> source = readBounded(path, kMostPictureFileBytes, error);
    if (!source) return std::nullopt;
    ItemPicture picture;
    picture.png = ScaleItemPicture(*source, kItemPictureSide, kItemPictureSide, error);
    if (picture.png.isEmpty()) return std::nullopt;
    // The picture shown is decoded from the scaled PNG, not from the source, so it matches the
    // bytes that will be stored.
    picture.image = DecodeItemImage(picture.png, error);
    if (picture.image.isNull()) return std::nullopt;
    picture.name = fileNameOf(path);
    return picture;
}

ItemPictures::ItemPictures() : records::RecordBase("ItemPictures") {}

std::int32_t ItemPictures::LoadItemPicture(const std::string& code, const std::string& type, int slot,
                                           ItemPicture& picture)
{
    // Cleared before anything can fail, so the caller never keeps the content of an earlier part.
    picture = {};
    return guarded("LoadItemPicture", [&]() -> std::int32_t {
        if (!validSlot(slot)) throw records::RecordFault("slot " + std::to_string(slot) + " does not exist");
        const frame::SqlParams key{code, type};
        const std::int32_t found = anyRow(kSlots[slot].loadName, key);
        // No row is a normal case and returns 1 with an empty picture. A count other than 0 or 1
        // is passed on as -1.
        if (found != 1) return found == 0 ? 1 : -1;
        picture.name = firstField(kSlots[slot].loadName, key);
        std::string bytes;
        if (frame::ReadBytes(connection_, kSlots[slot].loadData, key, 1, kMostStoredPictureBytes, bytes) < 0)
            throw records::RecordFault("画像データを読めません（" + std::string(kSlots[slot].name) + "）。");
        // A name without bytes is valid, since StoreItemPictures writes just that for a picture
        // with an empty png.
        if (bytes.empty()) return 1;
        std::string error;
        // Bytes and image are built in locals and moved out only after decoding succeeds, so the
        // two are filled together or not at all.
        QByteArray png(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QImage image = DecodeItemImage(png, error);
        // The name stays with the slot; only the picture is missing.
        if (image.isNull()) throw records::RecordFault(error);
        picture.png = std::move(png);
        picture.image = std::move(image);
        return 1;
    });
}

std::int32_t ItemPictures::LoadItemPictures(const std::string& code, const std::string& type,
                                            std::array<ItemPicture, kItemPictureSlots>& held)
{
    std::int32_t result = 1;
    // A failing slot does not stop the others. The result becomes -1, yet held still contains
    // whatever could be loaded.
    for (int slot = 0; slot < kItemPictureSlots; ++slot)
        if (LoadItemPicture(code, type, slot, held[slot]) < 0) result = -1;
    return result;
}

std::int32_t ItemPictures::StoreItemPictures(const std::string& code, const std::string& type,
                                             const std::array<std::optional<ItemPicture>, kItemPictureSlots>& changed)
{
    return guarded("StoreItemPictureName", [&]() -> std::int32_t {
        // All changed slots are checked before the transaction opens, so a refusal for the second
        // slot means the first has not been written either. A nullopt slot is skipped here and in
        // the write loop, and its columns stay untouched.
        for (int slot = 0; slot < kItemPictureSlots; ++slot) {
            if (!changed[slot]) continue;
            if (!writable("StoreItemPictureName", "t_item_image", {{kSlots[slot].name, changed[slot]->name}}))
                return -1;
            // What is stored must load again.
            if (static_cast<std::size_t>(changed[slot]->png.size()) > kMostStoredPictureBytes)
                throw records::RecordFault("画像が大きすぎます（最大" + std::to_string(kMostStoredPictureBytes >> 20) +
                                           "MB）。");
        }
        // One transaction covers every changed slot, and the loop stops as soon as the scope is no
        // longer ok.
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        for (int slot = 0; slot < kItemPictureSlots && scope.ok(); ++slot) {
            if (!changed[slot]) continue;
            const ItemPicture& p = *changed[slot];
            // No bytes: the name alone is stored and the data column cleared,
            // so that the slot never shows another picture under this name.
            const frame::SqlValue data = p.png.isEmpty()
                                             ? frame::SqlValue(std::nullopt)
                                             : frame::SqlValue::bytes(std::string(p.png.constData(), p.png.size()));
            const frame::SqlParams values{p.name, data, code, type};
            // The this-> is needed because the parameter named changed hides the method of that
            // name.
            const std::int32_t updated = this->changed(kSlots[slot].update, values);
            // An update count of zero is taken to mean that the row does not exist yet. With two
            // changed slots on a new part, the first inserts the row and the second then finds it
            // and updates it.
            if (updated == 0) execute(kSlots[slot].insert, values);
        }
        if (scope.ok() && scope.Commit()) return 1;
        throw records::RecordFault("画像を保存できません。保存し直してください。");
    });
}

std::int32_t ItemPictures::StoreItemPictureName(const std::string& code, const std::string& type, int slot,
                                                const ItemPicture& picture)
{
    // Checked before the slot is used as an array index. The other entries stay nullopt, so only
    // this slot is written.
    if (!validSlot(slot)) return -1;
    std::array<std::optional<ItemPicture>, kItemPictureSlots> changed;
    changed[slot] = picture;
    return StoreItemPictures(code, type, changed);
}

// Stores each differing slot in its own transaction, so one failure does not undo the other. The
// loaded copy follows only after a successful store; a failed slot therefore still differs and is
// tried again on the next call.
void ItemPictures::StoreChangedPictures(const std::string& code, const std::string& type,
                                        const std::array<ItemPicture, kItemPictureSlots>& held,
                                        std::array<ItemPicture, kItemPictureSlots>& loaded)
{
    for (int i = 0; i < kItemPictureSlots; ++i)
        if (!(held[i] == loaded[i]) && StoreItemPictureName(code, type, i, held[i]) == 1) loaded[i] = held[i];
}

}  // namespace parts
