// The block structure of a GIF file and the picture its images leave on the
// logical screen. Each image is placed where its descriptor puts it, with the
// graphic control extension's transparency and disposal, so that the result
// is the last image of an animation as it is shown.
#include "gif_decoder.h"

#include <algorithm>
#include <array>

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

struct Frame {
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
};

class Screen {
public:
    void ReadGifScreenFnV(Reader& in)
    {
        in.take(6);
        width_ = in.le16();
        height_ = in.le16();
        const std::uint8_t packed = in.byte();
        const std::uint8_t background = in.byte();
        in.byte();  // aspect ratio
        global_ = readColourTable(in, packed);
        if (!acceptableSize(width_, height_)) throw Failure{GifError::TooLarge};
        const Bgr fill = global_.present ? global_.map[background] : kWhite;
        pixels_.resize(std::size_t{width_} * height_ * 3);
        for (std::size_t i = 0; i < pixels_.size(); i += 3) put(&pixels_[i], fill);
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

    Picture picture() && { return Picture{width_, height_, std::move(pixels_)}; }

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
        if (std::uint64_t{frame.width} * frame.height > kMaxPixels) throw Failure{GifError::TooLarge};

        std::vector<std::uint8_t> indices(std::size_t{frame.width} * frame.height);
        const LzwResult lzw = DecodeGifLzwFnSW(in, indices);

        disposeLast();
        // Nothing lies beneath the first image yet: its transparent pixels
        // show white, the colour of the label, as the background of the
        // screen only fills what no image covers.
        if (!painted_) whiten(frame);
        painted_ = true;
        if (control.disposal == Disposal::Previous) saved_ = pixels_;
        const ColourMap& map = local.present ? local.map : global_.present ? global_.map : grey_;
        paint(frame, indices, lzw.pixels, map, control.transparent);
        last_ = frame;
        lastDisposal_ = control.disposal;
    }

    // Delivered rows only: data that ends early leaves the rest as it was.
    void paint(const Frame& frame, std::span<const std::uint8_t> indices, std::size_t delivered, const ColourMap& map,
               int transparent)
    {
        const std::vector<std::uint32_t> order =
            frame.interlaced ? interlacedRowOrder(frame.height) : std::vector<std::uint32_t>{};
        for (std::uint32_t k = 0; k < frame.height; ++k) {
            const std::uint32_t y = frame.top + (frame.interlaced ? order[k] : k);
            if (y >= height_) continue;
            for (std::uint32_t x = 0; x < frame.width && frame.left + x < width_; ++x) {
                const std::size_t at = std::size_t{k} * frame.width + x;
                if (at >= delivered) return;
                if (indices[at] == transparent) continue;
                put(&pixels_[(std::size_t{y} * width_ + frame.left + x) * 3], map[indices[at]]);
            }
        }
    }

    // What the previous image asked to leave once the next one comes. Its
    // place cleared to the background shows white, like transparent pixels.
    void disposeLast()
    {
        if (lastDisposal_ == Disposal::Previous && !saved_.empty()) pixels_ = saved_;
        if (lastDisposal_ == Disposal::Background) whiten(last_);
    }

    void whiten(const Frame& frame)
    {
        const std::uint32_t bottom = std::min<std::uint32_t>(frame.top + frame.height, height_);
        const std::uint32_t right = std::min<std::uint32_t>(frame.left + frame.width, width_);
        for (std::uint32_t y = frame.top; y < bottom; ++y)
            for (std::uint32_t x = frame.left; x < right; ++x) put(&pixels_[(std::size_t{y} * width_ + x) * 3], kWhite);
    }

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    ColourTable global_;
    ColourMap grey_ = greyRamp();
    std::vector<std::uint8_t> pixels_;  // rows top first, blue-green-red
    std::vector<std::uint8_t> saved_;
    Frame last_;
    Disposal lastDisposal_ = Disposal::Keep;
    bool painted_ = false;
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

Decoded DecodeGif(std::span<const std::uint8_t> file)
{
    if (!hasSignature(file)) return {GifError::NotGif, {}};
    try {
        Reader in(file);
        Screen screen;
        screen.ReadGifScreenFnV(in);
        if (GifError error = screen.ReadGifBlocksFnSW(in); error != GifError::None) return {error, {}};
        return {GifError::None, std::move(screen).picture()};
    } catch (const Failure& failure) {
        return {failure.error, {}};
    }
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
