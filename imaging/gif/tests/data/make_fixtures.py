#!/usr/bin/env python3
"""Makes the GIF fixtures and their expected pixels.

GIFs come from ImageMagick's encoder (bit depths, interlace, transparency,
87a, animation) and from the small encoder below for structures ImageMagick
does not write (no colour table, local tables, odd versions, extensions,
a full code table without clear, frames smaller than the screen). The
expected pixels of every file are ImageMagick's own decoding: the last
frame as the animation shows it, on white, as binary PPM.

Needs ImageMagick (package imagemagick). Run in this folder.
"""
import os
import struct
import subprocess


def source_ppm(name, w, h, colour):
    with open(name, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        for y in range(h):
            for x in range(w):
                f.write(bytes(colour(x, y)))


def pattern(x, y):
    return ((x * 37 + y * 11) % 256, (x * 7 + y * 53) % 256, (x * y * 13 + 90) % 256)


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def table_bits(path):
    data = open(path, "rb").read()
    return (data[10] & 7) + 1 if data[10] & 0x80 else 0


def lzw(indices, m, clear_when_full=True):
    """Codes of indices with minimum code size m, packed LSB first."""
    clear, eoi = 1 << m, (1 << m) + 1
    out, acc, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {bytes([i]): i for i in range(1 << m)}, eoi + 1, m + 1

    table, free, size = reset()
    emit(clear, size)

    def added():
        # The decoder adds each entry one code later than the encoder, so
        # the code size grows once the entry after the size's last is made.
        nonlocal free, size
        free += 1
        if free - 1 == (1 << size) and size < 12:
            size += 1

    w = b""
    for i in indices:
        wc = w + bytes([i])
        if wc in table:
            w = wc
            continue
        emit(table[w], size)
        if free < 4096:
            table[wc] = free
            added()
        elif clear_when_full:
            emit(clear, size)
            table, free, size = reset()
        w = bytes([i])
    emit(table[w], size)
    if free < 4096:
        added()
    emit(eoi, size)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes([len(chunk)]) + chunk
    return bytes(out + b"\0")


def table_bytes(colours, bits):
    entries = list(colours) + [(0, 0, 0)] * ((1 << bits) - len(colours))
    return b"".join(bytes(c) for c in entries)


def image(w, h, indices, m, left=0, top=0, local=None, interlace=False, clear_when_full=True):
    packed = 0x40 if interlace else 0
    colours = b""
    if local is not None:
        colours, bits = local
        packed |= 0x80 | (bits - 1)
        colours = table_bytes(colours, bits)
    return (b"," + struct.pack("<4HB", left, top, w, h, packed) + colours + bytes([m]) +
            sub_blocks(lzw(indices, m, clear_when_full)))


def gif(w, h, blocks, table=None, version=b"89a", background=0):
    packed, colours = 0, b""
    if table is not None:
        colours, bits = table
        packed = 0x80 | 0x70 | (bits - 1)
        colours = table_bytes(colours, bits)
    return b"GIF" + version + struct.pack("<2H3B", w, h, packed, background, 0) + colours + b"".join(blocks) + b";"


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


def write_ppm(name, w, h, pixels):
    with open(name, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + b"".join(bytes(p) for p in pixels))


def composed(w, h, frames, table, background=0):
    """The pixels the crafted frames make: the background colour where no
    frame reaches (white without a global table); an index beyond its table
    is black, and without any table index i is grey."""
    canvas = [table[background] if table else (255, 255, 255)] * (w * h)
    for left, top, fw, fh, indices, local in frames:
        colours = local or table
        for k, i in enumerate(indices):
            x, y = left + k % fw, top + k // fw
            if colours is None:
                canvas[y * w + x] = (i, i, i)
            else:
                canvas[y * w + x] = colours[i] if i < len(colours) else (0, 0, 0)
    return canvas


def crafted_file(name, w, h, frames, table=None, bits=0, version=b"89a", before=(), m=None, background=0):
    blocks = list(before)
    for left, top, fw, fh, indices, local in frames:
        code_size = m or max(2, max(indices).bit_length())
        blocks.append(image(fw, fh, indices, code_size, left, top,
                            local=(local, (len(local) - 1).bit_length()) if local else None))
    write(name, gif(w, h, blocks, table=(table, bits) if table else None, version=version, background=background))
    write_ppm(name[:-4] + ".ppm", w, h, composed(w, h, frames, table, background))


def crafted():
    ramp = [(i * 60 % 256, i * 110 % 256, i * 170 % 256) for i in range(16)]
    grey = [(i, 255 - i, (i * 3) % 256) for i in range(256)]
    # no colour table anywhere: indices stand for grey levels
    crafted_file("no_table.gif", 16, 16, [(0, 0, 16, 16, list(range(256)), None)], m=8)
    # a local table of 4 entries (size bits 1) beside a global one of 16
    local = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]
    crafted_file("local_table.gif", 5, 3, [(0, 0, 5, 3, [i % 4 for i in range(15)], local)], ramp, 4)
    # any version after the signature is read
    crafted_file("version_86x.gif", 5, 3, [(0, 0, 5, 3, [i % 16 for i in range(15)], None)], ramp, 4,
                 version=b"86x")
    # a comment of several sub-blocks and an application extension first
    comment = b"!\xfe" + sub_blocks(b"label picture " * 40)
    netscape = b"!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    crafted_file("extensions.gif", 6, 4, [(0, 0, 6, 4, [i % 16 for i in range(24)], None)], ramp, 4,
                 before=(comment, netscape))
    # a frame smaller than the screen, away from its corner
    crafted_file("small_frame.gif", 10, 8, [(3, 2, 4, 3, [i % 16 for i in range(12)], None)], ramp, 4,
                 background=5)
    # an index beyond a 2-entry table is black
    crafted_file("index_beyond_table.gif", 4, 1, [(0, 0, 4, 1, [0, 1, 2, 3], None)], ramp[:2], 1)
    # one colour over 800 x 700 pixels makes strings of over 1000 bytes; its
    # expected pixels are checked here and not kept (the test knows them)
    crafted_file("long_run.gif", 800, 700, [(0, 0, 800, 700, [1] * 560000, None)], ramp[:4], 2)
    # noise that fills the code table, which then stays full without a clear
    noise = [(x * 7919 + x * x * 31) % 256 for x in range(64 * 64)]
    write("table_full_no_clear.gif", gif(64, 64, [image(64, 64, noise, 8, clear_when_full=False)], (grey, 8)))
    write_ppm("table_full_no_clear.ppm", 64, 64, composed(64, 64, [(0, 0, 64, 64, noise, None)], grey))


def from_imagemagick():
    source_ppm("src_pattern.ppm", 13, 7, pattern)
    source_ppm("src_wide.ppm", 19, 15, lambda x, y: ((x * 13) % 256, (y * 17) % 256, (x * y * 5) % 256))
    for bits in range(1, 9):
        src = "src_wide.ppm" if bits == 8 else "src_pattern.ppm"
        name = "depth%d.gif" % bits
        convert(src, "+dither", "-colors", str(1 << bits), name)
        assert table_bits(name) == bits, (name, table_bits(name))
    convert("-size", "3x2", "gradient:red-blue", "-colors", "4", "size3x2.gif")
    convert("-size", "4x2", "gradient:green-yellow", "-colors", "4", "size4x2.gif")
    convert("-size", "2x2", "gradient:red-blue", "-colors", "4", "size2x2.gif")
    source_ppm("src_tall.ppm", 11, 10, pattern)
    convert("src_tall.ppm", "+dither", "-colors", "16", "-interlace", "GIF", "interlaced10.gif")
    source_ppm("src_low.ppm", 9, 3, pattern)
    convert("src_low.ppm", "+dither", "-colors", "16", "-interlace", "GIF", "interlaced3.gif")
    convert("src_pattern.ppm", "+dither", "-colors", "16", "gif87:gif87a.gif")
    convert("depth4.gif", "-transparent", "white", "-fill", "white", "-draw", "rectangle 2,2 6,4",
            "-transparent", "white", "transparent.gif")
    convert("-size", "12x9", "xc:white", "-fill", "blue", "-draw", "rectangle 1,1 5,5",
            "-size", "12x9", "xc:white", "-fill", "red", "-draw", "rectangle 4,3 10,7",
            "-size", "12x9", "xc:white", "-fill", "green", "-draw", "rectangle 6,0 8,8",
            "-loop", "0", "-layers", "Optimize", "animated.gif")
    convert("-dispose", "none", "-size", "12x9", "xc:yellow",
            "-dispose", "background", "-page", "+2+2", "-size", "4x4", "xc:blue",
            "-dispose", "previous", "-page", "+5+3", "-size", "3x3", "xc:red",
            "-dispose", "none", "-page", "+0+0", "-size", "2x2", "xc:green", "-loop", "0", "disposal.gif")
    convert("-size", "64x64", "plasma:", "-seed", "1", "+dither", "-colors", "256", "noise.gif")
    for f in ("src_pattern.ppm", "src_wide.ppm", "src_tall.ppm", "src_low.ppm"):
        os.remove(f)


def imagemagick_pixels(name, out):
    convert(name, "-coalesce", "-delete", "0--2", "-background", "white", "-alpha", "remove", "-strip",
            "-depth", "8", out)


# Where ImageMagick reads a crafted file otherwise, by design of this reader:
# it refuses an unknown version and has its own colours for missing tables.
NOT_CROSS_CHECKED = ("no_table.gif", "index_beyond_table.gif", "version_86x.gif")

if __name__ == "__main__":
    crafted()
    crafted_names = sorted(n for n in os.listdir(".") if n.endswith(".gif"))
    for name in crafted_names:
        if name not in NOT_CROSS_CHECKED:
            imagemagick_pixels(name, "check.ppm")
            assert open("check.ppm", "rb").read() == open(name[:-4] + ".ppm", "rb").read(), name
    os.remove("check.ppm")
    os.remove("long_run.ppm")
    from_imagemagick()
    for name in sorted(os.listdir(".")):
        if name.endswith(".gif") and name not in crafted_names:
            imagemagick_pixels(name, name[:-4] + ".ppm")
