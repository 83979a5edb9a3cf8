// The two pictures of a part (t_item_image): an image file chosen by the
// user decoded under a size limit and scaled to fit 100 x 100 pixels as a
// PNG, kept in memory until the part is saved; then name and bytes of each
// changed slot stored together, on the program's one connection.
#pragma once

#include "warehouse/records/record.h"

#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace parts {

// What a slot holds: the file name as chosen (no folder) and the stored
// PNG bytes with their decoded image. A slot may carry a name without
// bytes (the name stored, the picture never); image is null then.
struct ItemPicture {
    std::string name;
    QByteArray png;
    QImage image;
    bool hasPicture() const { return !image.isNull(); }
    friend bool operator==(const ItemPicture& a, const ItemPicture& b) { return a.name == b.name && a.png == b.png; }
};

inline constexpr int kItemPictureSlots = 2;
inline constexpr int kItemPictureSide = 100;
// Image files and stored pictures larger than this are refused before they
// are read: a part's picture is a photo at most, and a stored one is a
// small PNG.
inline constexpr std::size_t kMostPictureFileBytes = 32u << 20;
inline constexpr std::size_t kMostStoredPictureBytes = 4u << 20;
// Images whose decoded pixels would need more than this are refused before
// they are decoded (a few bytes of header can claim any size).
inline constexpr std::int64_t kMostDecodedBytes = 128ll << 20;

// Decodes an image (any format Qt reads) under the limits above; a null
// image with the reason in error when it is refused, damaged or too large.
QImage DecodeItemImage(const QByteArray& bytes, std::string& error);

// The source scaled to fit largestWidth x largestHeight with its
// proportions (a smaller one enlarged), each side rounded to the nearest
// pixel with a half to the even number, drawn smoothly, as PNG bytes.
// Empty, with the reason, when a side comes to 0 pixels or the source is
// refused.
QByteArray ScaleItemPicture(const QByteArray& source, int largestWidth, int largestHeight, std::string& error);

// The picture the user chose for a slot: the file read (at most
// kMostPictureFileBytes), scaled to 100 x 100 and named by its file name
// with its extension; nothing, with the reason, when any step failed, so
// that the slot keeps its name and picture together.
std::optional<ItemPicture> ChooseItemPicture(const std::string& path, std::string& error);

class ItemPictures : public records::RecordBase {
public:
    ItemPictures();

    // Both slots of the part: 1 when its row was read (a slot without a row
    // or without bytes is empty), -1 when reading failed (reported; the
    // slots are then empty). A stored picture that does not decode keeps
    // its name and shows no picture, and is reported.
    std::int32_t LoadItemPictures(const std::string& code, const std::string& type,
                                  std::array<ItemPicture, kItemPictureSlots>& held);
    std::int32_t LoadItemPicture(const std::string& code, const std::string& type, int slot, ItemPicture& picture);

    // Stores the name and the bytes of each slot given, in one transaction
    // (the row made when the part has none yet; the other slot's columns
    // left as they are): 1, or -1 with nothing stored (reported).
    std::int32_t StoreItemPictures(const std::string& code, const std::string& type,
                                   const std::array<std::optional<ItemPicture>, kItemPictureSlots>& changed);
    // One slot, as the dialog's save asks for each changed one.
    std::int32_t StoreItemPictureName(const std::string& code, const std::string& type, int slot,
                                      const ItemPicture& picture);
    // Each slot held that differs from its loaded one, one by one; loaded
    // takes each slot once it is stored.
    void StoreChangedPictures(const std::string& code, const std::string& type,
                              const std::array<ItemPicture, kItemPictureSlots>& held,
                              std::array<ItemPicture, kItemPictureSlots>& loaded);
};

}  // namespace parts
