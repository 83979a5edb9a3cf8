// The pictures of a part: choosing and scaling an image file, refusing
// what is damaged or too large, and storing and loading name and bytes on
// both databases, checked with the databases' own clients and ImageMagick.
#include "parts_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "warehouse/parts/item_pictures.h"

#include <QBuffer>
#include <QColor>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace parts {
namespace {

using namespace parts::testing;
namespace fs = std::filesystem;

// Gives the bytes of a whole image file without touching the disk. The format is named by the
// caller and tied to no file name, which lets a test put BMP bytes behind another suffix.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QImageWriter(&out, format).write(image);
    return bytes;
}

// A picture with something to scale: a gradient and a diagonal.
QImage pictureOf(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, x == y ? 255 : 0));
    return image;
}

void writeFile(const fs::path& path, const QByteArray& bytes)
{
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the caller reads it. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

// The CRC-32 that PNG chunks carry, worked out bit by bit: it starts from all ones and is inverted
// at the end. A reader rejects a chunk whose sum is wrong, so the handmade files below depend on
// it.
std::uint32_t crc32Of(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the constant is
        // mixed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(std::uint32_t v)
{
    QByteArray b(4, '\0');
    // The highest byte comes first, as PNG wants it: 60000 is 0x0000EA60 and gives 00 00 EA 60.
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (24 - 8 * i));
    return b;
}

// One PNG chunk: length, type, data and the CRC of type and data.
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    // The length counts the data alone, while the CRC covers the type as well.
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32Of(type + data));
}

// A valid PNG of exactly n bytes: a small picture with a text chunk that
// pads it, before its last chunk (IEND, 12 bytes).
QByteArray pngOfSize(qsizetype n)
{
    const QByteArray small = encoded(pictureOf(30, 20), "png");
    // Length, type and CRC take four bytes each. If the small picture had 500 bytes, n = 7152
    // would leave pad = 6640, and 500 + 12 + 6640 is 7152 again.
    const qsizetype pad = n - small.size() - 12;  // the text chunk's own 12 bytes
    // The keyword and its zero byte take 8 of the padding, so n must exceed the small picture by
    // at least 20 bytes.
    const QByteArray text = QByteArray("Comment") + '\0' + QByteArray(pad - 8, 'x');
    return small.left(small.size() - 12) + chunk("tEXt", text) + small.right(12);
}

// A PNG header that claims 60000 x 60000 pixels, with no picture behind it.
QByteArray pngClaimingHugeSize()
{
    QByteArray ihdr = bigEndian(60000) + bigEndian(60000);
    // The length is given because the text holds zero bytes; without it the array would end at the
    // first one.
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5);
    // Each chunk has a correct CRC, so it is the claimed size that has to be refused and not a
    // broken header.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray(16, '\0')) +
           chunk("IEND", {});
}

// The box is 100 x 100: the longer side becomes 100 and the other follows in proportion, so 400 x
// 300 gives 300 * 100 / 400 = 75. A line of 1 x 400 comes to 0.25, rounds to 0 and is refused,
// while 2 x 200 comes to exactly 1 and is kept.
struct ScaleCase {
    std::string name;
    int width, height;
    int expectedWidth, expectedHeight;  // 0 x 0: refused
};
WMS_CASE_PRINTS_NAME(ScaleCase)

const ScaleCase kScales[] = {
    {"WiderIsFittedToTheWidth", 400, 300, 100, 75},
    {"TallerIsFittedToTheHeight", 300, 400, 75, 100},
    {"SmallIsEnlarged", 50, 20, 100, 40},
    {"SquareFillsTheBox", 7, 7, 100, 100},
    // 100 * 3 / 8 = 37.5: a half goes to the even number.
    {"HalfGoesDownToEven", 800, 300, 100, 38},
    {"HalfGoesUpToEven", 800, 420, 100, 52},  // 52.5
    {"LineTooNarrowComesToNoPixel", 1, 400, 0, 0},
    {"LineTooLowComesToNoPixel", 400, 1, 0, 0},
    {"ThinLineKeepsOnePixel", 2, 200, 1, 100},
};

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, FitsTheBoxWithItsProportions)
{
    const ScaleCase& c = GetParam();
    std::string error;
    // The source is BMP, so a result that starts with the PNG mark was really encoded anew and not
    // passed through.
    const QByteArray png = ScaleItemPicture(encoded(pictureOf(c.width, c.height), "bmp"), 100, 100, error);
    if (c.expectedWidth == 0) {
        EXPECT_TRUE(png.isEmpty());
        EXPECT_NE(error.find("0になります"), std::string::npos) << error;
        return;
    }
    ASSERT_FALSE(png.isEmpty()) << error;
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    // Decoded again, so the size is that of the picture in the bytes and not one the function
    // merely reports.
    const QImage back = QImage::fromData(png, "png");
    EXPECT_EQ(back.size(), QSize(c.expectedWidth, c.expectedHeight));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Scaling, ::testing::ValuesIn(kScales), platform::testing::CaseName{});

// make receives a path where nothing exists yet and may leave it so, which is the case of the
// missing file.
struct RefusedFile {
    std::string name;
    std::function<void(const fs::path&)> make;  // writes the file (or not)
    std::string reason;                         // a part of the error text
};
WMS_CASE_PRINTS_NAME(RefusedFile)

const RefusedFile kRefused[] = {
    {"MissingFile", [](const fs::path&) {}, "開けません"},
    {"Folder", [](const fs::path& p) { fs::create_directory(p); }, "開けません"},
    {"TextFile", [](const fs::path& p) { writeFile(p, "not a picture at all"); }, "読み込めません"},
    {"TruncatedPng",
     [](const fs::path& p) {
         const QByteArray png = encoded(pictureOf(64, 64), "png");
         // Half the file keeps a whole header with a valid size, so the fault shows only when the
         // pixels are read.
         writeFile(p, png.left(png.size() / 2));
     },
     "読み込めません"},
    {"CorruptedBmp",
     [](const fs::path& p) {
         QByteArray bmp = encoded(pictureOf(16, 16), "bmp");
         // The two letters that mark a BMP stay, while the header fields behind them, width and
         // height among them, are overwritten.
         for (int i = 10; i < 30; ++i) bmp[i] = '\xff';
         writeFile(p, bmp);
     },
     "読み込めません"},
    {"HeaderClaimingAHugePicture", [](const fs::path& p) { writeFile(p, pngClaimingHugeSize()); }, "大きすぎます"},
    {"FileLargerThanAnyPhoto",
     [](const fs::path& p) {
         std::ofstream f(p, std::ios::binary);
         // Seeking to the limit and writing one byte makes a file one byte too large without
         // writing all that comes before it.
         f.seekp(static_cast<std::streamoff>(kMostPictureFileBytes));
         f.put('x');
     },
     "大きすぎます"},
    {"OneByFourHundred", [](const fs::path& p) { writeFile(p, encoded(pictureOf(1, 400), "png")); }, "0になります"},
};

class Choosing : public ::testing::TestWithParam<RefusedFile> {
protected:
    // Each case has its own fixture object and so its own folder; nothing is left over from the
    // case before.
    platform::testing::TempRoot root_;
};

TEST_P(Choosing, RefusesWithAReasonAndGivesNothing)
{
    // All cases use the same .png name, so only the content, or its absence, can decide the
    // reason.
    const fs::path path = root_.tmp() / "choice.png";
    GetParam().make(path);
    std::string error;
    EXPECT_FALSE(ChooseItemPicture(path.string(), error).has_value());
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Files, Choosing, ::testing::ValuesIn(kRefused), platform::testing::CaseName{});

TEST(ChoosingAPicture, NamesItByItsFileAndKeepsTheScaledPicture)
{
    platform::testing::TempRoot root;
    // BMP bytes under a .JPG name, with a blank and Japanese characters: the content must decide
    // the format, and the name must come through unchanged and without its folder.
    const fs::path path = root.tmp() / "部品 写真.JPG";
    writeFile(path, encoded(pictureOf(400, 300), "bmp"));
    std::string error;
    const auto picture = ChooseItemPicture(path.string(), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->name, "部品 写真.JPG");
    EXPECT_EQ(picture->image.size(), QSize(100, 75));
    EXPECT_EQ(QImage::fromData(picture->png, "png").size(), QSize(100, 75));
}

// What ImageMagick's identify says of a picture file: format and size.
std::string identify(const fs::path& picture)
{
    // Error output is joined in, so a picture that identify cannot read shows its message in the
    // failed comparison.
    std::FILE* p = ::popen(
        ("identify -format '%m %wx%h' " + platform::testing::shellQuoted(picture.string()) + " 2>&1").c_str(), "r");
    if (!p) return "cannot run identify";
    char buffer[256] = {};
    // At most 255 bytes are read, far more than an answer such as "PNG 100x75" needs.
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, p);
    ::pclose(p);
    return std::string(buffer, n);
}

QByteArray fromHex(const std::string& hex)
{
    return QByteArray::fromHex(QByteArray::fromStdString(hex));
}

class Pictures : public PartsTest<Dialect> {
protected:
    void SetUp() override
    {
        PartsTest<Dialect>::SetUp();
        // The base SetUp has to come first for that reason; the member as first constructed
        // predates the connection.
        pictures_ = ItemPictures();  // made once connected: it copies the connection
    }
    // A column of the part's row as the database's own client reads it.
    std::string oracle(const std::string& column)
    {
        const auto rows = platform::testing::oracleQuery(
            root_, *db_, "SELECT " + column + " FROM t_item_image WHERE code = 'P1' AND type = 'A'");
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }
    // The stored bytes of a data column, read by the client as hex.
    QByteArray storedBytes(const std::string& column)
    {
        const bool pg = db_->dialect() == Dialect::PostgreSQL;
        // Hex lets binary data pass through a client that prints text. The two databases may
        // differ in the case of the letters, which fromHex accepts either way.
        return fromHex(oracle(pg ? "encode(" + column + ", 'hex')" : "hex(" + column + ")"));
    }
    std::optional<ItemPicture> chosen(int w, int h, const std::string& name)
    {
        const fs::path path = root_.tmp() / name;
        writeFile(path, encoded(pictureOf(w, h), "png"));
        std::string error;
        // Goes through the real choosing step, so the result is already scaled to the box; it is
        // empty when the file was refused.
        return ChooseItemPicture(path.string(), error);
    }
    ItemPictures pictures_;
};

TEST_P(Pictures, StoredAsPngOfTheScaledSizeWithTheOtherSlotNull)
{
    const auto picture = chosen(400, 300, "wide.png");
    ASSERT_TRUE(picture);
    // The calls return 1 when done and -1 when they failed. Slots count from 0, the columns from
    // 1: slot 0 is image_name1 and image_data1.
    EXPECT_EQ(pictures_.StoreItemPictureName("P1", "A", 0, *picture), 1);
    const fs::path stored = root_.tmp() / "stored.png";
    writeFile(stored, storedBytes("image_data1"));
    // Read by ImageMagick, so the check does not rest on the Qt code that wrote the picture.
    EXPECT_EQ(identify(stored), "PNG 100x75");
    EXPECT_EQ(oracle("image_name1"), "wide.png");
    EXPECT_EQ(oracle("image_name2"), "NULL");
    EXPECT_EQ(oracle("image_data2"), "NULL");

    std::array<ItemPicture, kItemPictureSlots> held;
    EXPECT_EQ(pictures_.LoadItemPictures("P1", "A", held), 1);
    EXPECT_EQ(held[0].name, "wide.png");
    EXPECT_EQ(held[0].image.size(), QSize(100, 75));
    EXPECT_EQ(held[0].png, picture->png);
    // The null name of the unused slot arrives as an empty text.
    EXPECT_EQ(held[1].name, "");
    EXPECT_FALSE(held[1].hasPicture());
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Pictures, AnExactMultipleOfThePieceSizeComesBackByteForByte)
{
    // Picture 2 of a part without a row: the row holds it alone.
    const QByteArray png = pngOfSize(3 * 2384);
    ASSERT_EQ(png.size(), 3 * 2384);
    // The padded file must be a readable picture, or the load below would fail for a reason other
    // than its size.
    ASSERT_FALSE(QImage::fromData(png, "png").isNull());
    // The image is left empty because the store works from the bytes. Its size after loading, 30 x
    // 20, shows that it was made from them and that storing does not scale.
    EXPECT_EQ(pictures_.StoreItemPictureName("P1", "A", 1, {"exact.png", png, {}}), 1);
    EXPECT_EQ(oracle("image_name1"), "NULL");
    EXPECT_EQ(oracle("image_data1"), "NULL");
    EXPECT_EQ(storedBytes("image_data2"), png);
    ItemPicture back;
    EXPECT_EQ(pictures_.LoadItemPicture("P1", "A", 1, back), 1);
    EXPECT_EQ(back.png, png);
    EXPECT_EQ(back.name, "exact.png");
    EXPECT_EQ(back.image.size(), QSize(30, 20));
}

TEST_P(Pictures, APartWithoutARowOrWithANameAloneShowsNoPicture)
{
    std::array<ItemPicture, kItemPictureSlots> held;
    // No row is an ordinary answer and not a failure: the result is 1, both slots are empty and no
    // box appears.
    EXPECT_EQ(pictures_.LoadItemPictures("P1", "A", held), 1);
    EXPECT_EQ(held[0], ItemPicture{});
    EXPECT_EQ(held[1], ItemPicture{});
    EXPECT_EQ(pictures_.StoreItemPictureName("P1", "A", 0, {"name-only.bmp", {}, {}}), 1);
    EXPECT_EQ(pictures_.LoadItemPictures("P1", "A", held), 1);
    EXPECT_EQ(held[0].name, "name-only.bmp");
    EXPECT_FALSE(held[0].hasPicture());
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Pictures, ADamagedStoredPictureKeepsItsNameAndIsReported)
{
    const QByteArray png = encoded(pictureOf(20, 20), "png");
    // Cutting 30 bytes removes the 12 of the end chunk and part of what precedes it. The store
    // accepts this; the damage is found on loading.
    ASSERT_EQ(pictures_.StoreItemPictureName("P1", "A", 0, {"broken.png", png.left(png.size() - 30), {}}), 1);
    boxes_.then(std::nullopt);
    ItemPicture back;
    EXPECT_EQ(pictures_.LoadItemPicture("P1", "A", 0, back), -1);
    // The name is filled in although the call reports failure, so a caller can still show which
    // picture is damaged.
    EXPECT_EQ(back.name, "broken.png");
    EXPECT_FALSE(back.hasPicture());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.shown()[0].text.find("読み込めません"), std::string::npos) << boxes_.shown()[0].text;
}

TEST_P(Pictures, AFailedStoreChangesNeitherNameNorPicture)
{
    const auto first = chosen(40, 40, "old1.png");
    ASSERT_TRUE(first);
    ASSERT_EQ(pictures_.StoreItemPictureName("P1", "A", 0, *first), 1);
    // Read before the refusal is set up, to compare the bytes afterwards as well as the name.
    const QByteArray before = storedBytes("image_data1");
    // Slot 1 is refused; slot 0, stored first in the same save, goes back.
    refuse("refuse", "UPDATE ON t_item_image", "NEW.image_name2 IS NOT NULL");
    const auto wide = chosen(400, 300, "new1.png"), tall = chosen(300, 400, "new2.png");
    ASSERT_TRUE(wide && tall);
    boxes_.then(std::nullopt);
    // Both slots are saved as one: the first alone would pass, but the refused second has to take
    // it back.
    EXPECT_EQ(pictures_.StoreItemPictures("P1", "A", {wide, tall}), -1);
    EXPECT_EQ(oracle("image_name1"), "old1.png");
    EXPECT_EQ(storedBytes("image_data1"), before);
    EXPECT_EQ(oracle("image_name2"), "NULL");
    EXPECT_FALSE(boxes_.shown().empty());
}

TEST_P(Pictures, ANameWithALineBreakIsRefusedBeforeAnythingIsWritten)
{
    boxes_.then(std::nullopt);
    EXPECT_EQ(pictures_.StoreItemPictureName("P1", "A", 0, {"a\nb.png", encoded(pictureOf(5, 5), "png"), {}}), -1);
    // The count is taken from the table itself: not even a row without a picture may be left
    // behind.
    EXPECT_EQ(count("t_item_image"), "0");
}

TEST_P(Pictures, APictureTooLargeToLoadAgainIsNotStored)
{
    boxes_.then(std::nullopt);
    // One byte over the limit. The bytes are no picture either, so the text about size below shows
    // which check refused them.
    const QByteArray huge(static_cast<qsizetype>(kMostStoredPictureBytes) + 1, 'x');
    EXPECT_EQ(pictures_.StoreItemPictureName("P1", "A", 1, {"huge.png", huge, {}}), -1);
    EXPECT_EQ(count("t_item_image"), "0");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.shown()[0].text.find("大きすぎます"), std::string::npos) << boxes_.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Dialects, Pictures, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace parts
