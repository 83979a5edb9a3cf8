// The block structure of a GIF file and the picture its images leave on the
// logical screen. Each image is placed where its descriptor puts it, with the
// graphic control extension's transparency and disposal, so that the result
// is the last image of an animation as it is shown.
#include "gif_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace imaging::gif {

namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;

using Bgr = std::array<std::uint8_t, 3>;
constexpr Bgr kWhite = {255, 255, 255};

// 256 entries, black beyond the table's own.
using ColourMap = std::array<Bgr, 256>;

// Three bytes a pixel, written one by one: a copy call per pixel costs more
// than the decoding.
inline void put(std::uint8_t* p, const Bgr& c)
{
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
}

struct ColourTable {
    bool present = false;
    ColourMap map{};
};

// A table of 2^(bits+1) entries follows when bit 7 of packed is set.
ColourTable readColourTable(Reader& in, std::uint8_t packed)
{
    ColourTable table;
    if (!(packed & 0x80)) return table;
    table.present = true;
    const std::size_t entries = std::size_t{2} << (packed & 7);
    std::span<const std::uint8_t> rgb = in.take(entries * 3);
    for (std::size_t i = 0; i < entries; ++i) table.map[i] = {rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i]};
    return table;
}

// Without any table an index stands for its grey level.
ColourMap greyRamp()
{
    ColourMap map;
    for (std::size_t i = 0; i < map.size(); ++i) map[i].fill(static_cast<std::uint8_t>(i));
    return map;
}

enum class Disposal { Keep, Background, Previous };

struct Control {
    int transparent = -1;  // the index that leaves the screen as it is
    Disposal disposal = Disposal::Keep;
};

Control readGraphicControl(Reader& in)
{
    Control control;
    const std::uint8_t size = in.byte();
    std::span<const std::uint8_t> data = in.take(size);
    if (size >= 4) {
        const unsigned method = (data[0] >> 2) & 7;
        control.disposal = method == 2 ? Disposal::Background : method == 3 ? Disposal::Previous : Disposal::Keep;
        if (data[0] & 1) control.transparent = data[3];
    }
    if (size != 0) in.skipSubBlocks();
    return control;
}

// An image's place on the screen, and the rows its data reached: the rows
// in the order the data delivers them (interlaced or not), of which the
// first `reached` got pixels.
struct Frame {
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<std::uint32_t> order;  // interlaced only
    std::uint32_t reached = 0;
    std::uint32_t y(std::uint32_t k) const { return top + (interlaced ? order[k] : k); }
};

// The screen is made once the first image's data has been read, so that a
// file refused on its way costs no screen; every later step costs what the
// images' data reaches, not what their descriptors or the screen declare.
class Screen {
public:
    void ReadGifScreenFnV(Reader& in)
    {
        in.take(6);
        width_ = in.le16();
        height_ = in.le16();
        const std::uint8_t packed = in.byte();
        background_ = in.byte();
        in.byte();  // aspect ratio
        global_ = readColourTable(in, packed);
        if (!acceptableSize(width_, height_)) throw Failure{GifError::TooLarge};
    }

    GifError ReadGifBlocksFnSW(Reader& in)
    {
        Control control;
        bool decoded = false;
        while (!in.atEnd()) {
            switch (in.byte()) {
                case kExtension:
                    if (in.byte() == kGraphicControl) {
                        control = readGraphicControl(in);
                    } else {
                        in.skipSubBlocks();
                    }
                    break;
                case kImage:
                    readImage(in, control);
                    control = Control{};
                    decoded = true;
                    break;
                case kTrailer:
                    return decoded ? GifError::None : GifError::NoImage;
                default:
                    break;  // stray bytes between blocks are passed over
            }
        }
        // A file cut after a whole image (its trailer lost) keeps that image.
        return decoded ? GifError::None : GifError::Truncated;
    }

    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen()
    {
        if (!block_) return;
        platform::globalUnlock(block_);
        platform::globalFree(block_);
    }

    // The screen as the packed DIB it was made in; the caller frees it.
    platform::HGLOBAL takeDib()
    {
        platform::HGLOBAL block = block_;
        if (block) platform::globalUnlock(block);
        block_ = nullptr;
        return block;
    }

    // The same pixels top row first, without padding.
    Picture picture() const
    {
        Picture p{width_, height_, std::vector<std::uint8_t>(std::size_t{width_} * height_ * 3)};
        for (std::uint32_t y = 0; y < height_; ++y)
            std::memcpy(&p.bgr[std::size_t{y} * width_ * 3], at(0, y), std::size_t{width_} * 3);
        return p;
    }

private:
    void readImage(Reader& in, const Control& control)
    {
        Frame frame;
        frame.left = in.le16();
        frame.top = in.le16();
        frame.width = in.le16();
        frame.height = in.le16();
        const std::uint8_t packed = in.byte();
        frame.interlaced = packed & 0x40;
        const ColourTable local = readColourTable(in, packed);
        // An image is drawn on its screen: one reaching past it is refused,
        // as the screen's pixels are all the result has.
        if (frame.left + frame.width > width_ || frame.top + frame.height > height_)
            throw Failure{GifError::OutsideScreen};

        const LzwResult lzw = DecodeGifLzwFnSW(in, indices_, std::size_t{frame.width} * frame.height);
        if (frame.interlaced) frame.order = interlacedRowOrder(frame.height);
        frame.reached =
            frame.width ? std::uint32_t((lzw.pixels + frame.width - 1) / frame.width) : 0;  // a started row counts

        if (!block_) makeScreen(frame);
        disposeLast();
        if (control.disposal == Disposal::Previous) save(frame);
        const ColourMap& map = local.present ? local.map : global_.present ? global_.map : grey_;
        paint(frame, lzw.pixels, map, control.transparent);
        last_ = std::move(frame);
        lastDisposal_ = control.disposal;
    }

    // The screen made where the result goes, the packed DIB (rows from the
    // bottom up, padded with zeros), so that no second copy of it is made.
    // Nothing lies beneath the first image yet: its place, transparent
    // pixels included, shows white, the colour of the label, as the
    // background only fills what no image covers. Each of the two kinds of
    // row is filled once and copied.
    void makeScreen(const Frame& first)
    {
        rowBytes_ = platform::gdi::dibRowBytes(width_, 24);
        block_ = platform::globalAlloc(platform::kGlobalMoveable | platform::kGlobalZeroInit,
                                       kInfoHeaderSize + rowBytes_ * height_);
        if (!block_) throw Failure{GifError::TooLarge};
        auto* base = static_cast<std::uint8_t*>(platform::globalLock(block_));
        // The image size field stays 0, as it may for uncompressed pixels.
        storeInfoHeader(base, width_, height_, 24, 0);
        rows_ = base + kInfoHeaderSize;
        const std::size_t row = std::size_t{width_} * 3;
        std::vector<std::uint8_t> plain(row), crossed;
        const Bgr fill = global_.present ? global_.map[background_] : kWhite;
        for (std::size_t i = 0; i < row; i += 3) put(&plain[i], fill);
        crossed = plain;
        std::memset(&crossed[std::size_t{first.left} * 3], 0xFF, std::size_t{first.width} * 3);
        for (std::uint32_t y = 0; y < height_; ++y)
            std::memcpy(at(0, y), y >= first.top && y < first.top + first.height ? crossed.data() : plain.data(), row);
    }

    std::uint8_t* at(std::uint32_t x, std::uint32_t y) const
    {
        return rows_ + std::size_t{height_ - 1 - y} * rowBytes_ + std::size_t{x} * 3;
    }

    // Delivered pixels only: data that ends early leaves the rest as it was.
    void paint(const Frame& frame, std::size_t delivered, const ColourMap& map, int transparent)
    {
        for (std::uint32_t k = 0; k < frame.reached; ++k) {
            std::uint8_t* out = at(frame.left, frame.y(k));
            const std::size_t first = std::size_t{k} * frame.width;
            const std::size_t end = std::min(first + frame.width, delivered);
            for (std::size_t i = first; i < end; ++i, out += 3)
                if (indices_[i] != transparent) put(out, map[indices_[i]]);
        }
    }

    // What the previous image asked to leave once the next one comes. Its
    // place cleared to the background shows white, like transparent pixels;
    // both touch the rows its data reached, which are all it changed.
    void disposeLast()
    {
        if (lastDisposal_ == Disposal::Previous) restore(last_);
        if (lastDisposal_ == Disposal::Background) whiten(last_, last_.reached);
    }

    // White is 0xFF in all three bytes: a row's part is one fill.
    void whiten(const Frame& frame, std::uint32_t rows)
    {
        for (std::uint32_t k = 0; k < rows; ++k)
            std::memset(at(frame.left, frame.y(k)), 0xFF, std::size_t{frame.width} * 3);
    }

    // The rows an image's data reached, as they were before it, for the
    // disposal that restores them.
    void save(const Frame& frame)
    {
        const std::size_t row = std::size_t{frame.width} * 3;
        saved_.resize(row * frame.reached);
        for (std::uint32_t k = 0; k < frame.reached; ++k)
            std::memcpy(&saved_[k * row], at(frame.left, frame.y(k)), row);
    }

    void restore(const Frame& frame)
    {
        const std::size_t row = std::size_t{frame.width} * 3;
        for (std::uint32_t k = 0; k < frame.reached && (k + 1) * row <= saved_.size(); ++k)
            std::memcpy(at(frame.left, frame.y(k)), &saved_[k * row], row);
    }

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint8_t background_ = 0;
    ColourTable global_;
    ColourMap grey_ = greyRamp();
    platform::HGLOBAL block_ = nullptr;  // the packed DIB, locked; none until the first image
    std::uint8_t* rows_ = nullptr;       // its pixel rows, blue-green-red
    std::size_t rowBytes_ = 0;
    std::vector<std::uint8_t> indices_;
    std::vector<std::uint8_t> saved_;
    Frame last_;
    Disposal lastDisposal_ = Disposal::Keep;
};

bool hasSignature(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 6 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F';
}

}  // namespace

std::string_view describe(GifError error)
{
    switch (error) {
        case GifError::None:
            return "decoded";
        case GifError::NotGif:
            return "File is not GIF format";
        case GifError::Truncated:
            return "the file ends inside a block";
        case GifError::NoImage:
            return "the file holds no image";
        case GifError::TooLarge:
            return "the image is empty or too large";
        case GifError::BadCodeSize:
            return "LZW minimum code size out of range";
        case GifError::BadCode:
            return "LZW code names no string";
        case GifError::TooManyPixels:
            return "image data runs past the image";
        case GifError::OutsideScreen:
            return "an image reaches past the logical screen";
    }
    return "unknown";
}

std::uint8_t Reader::byte()
{
    if (atEnd()) throw Failure{GifError::Truncated};
    return bytes_[pos_++];
}

std::uint16_t Reader::le16()
{
    const std::uint8_t low = byte();
    return static_cast<std::uint16_t>(low | byte() << 8);
}

std::span<const std::uint8_t> Reader::take(std::size_t n)
{
    if (n > bytes_.size() - pos_) throw Failure{GifError::Truncated};
    std::span<const std::uint8_t> part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
}

void Reader::skipSubBlocks()
{
    while (std::uint8_t size = byte()) take(size);
}

std::optional<std::vector<std::uint8_t>> OpenGifFileFnPV(const char* path)
{
    std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path);
    if (!bytes || !hasSignature(*bytes)) return std::nullopt;
    return bytes;
}

std::optional<ScreenSize> ReadGifScreenSize(std::span<const std::uint8_t> head)
{
    if (!hasSignature(head) || head.size() < kScreenDescriptorEnd) return std::nullopt;
    return ScreenSize{static_cast<std::uint16_t>(head[6] | head[7] << 8),
                      static_cast<std::uint16_t>(head[8] | head[9] << 8)};
}

namespace {

// The screen the file leaves, or the error that stopped it.
GifError decodeInto(Screen& screen, std::span<const std::uint8_t> file)
{
    if (!hasSignature(file)) return GifError::NotGif;
    try {
        Reader in(file);
        screen.ReadGifScreenFnV(in);
        return screen.ReadGifBlocksFnSW(in);
    } catch (const Failure& failure) {
        return failure.error;
    }
}

}  // namespace

Decoded DecodeGif(std::span<const std::uint8_t> file)
{
    Screen screen;
    const GifError error = decodeInto(screen, file);
    if (error != GifError::None) return {error, {}};
    return {GifError::None, screen.picture()};
}

platform::HGLOBAL DecodeGifDib(std::span<const std::uint8_t> file)
{
    Screen screen;
    return decodeInto(screen, file) == GifError::None ? screen.takeDib() : nullptr;
}

std::vector<std::uint32_t> interlacedRowOrder(std::uint32_t height)
{
    static constexpr std::uint32_t kStart[] = {0, 4, 2, 1};
    static constexpr std::uint32_t kStep[] = {8, 8, 4, 2};
    std::vector<std::uint32_t> order;
    order.reserve(height);
    for (int pass = 0; pass < 4; ++pass)
        for (std::uint32_t row = kStart[pass]; row < height; row += kStep[pass]) order.push_back(row);
    return order;
}

}  // namespace imaging::gif
