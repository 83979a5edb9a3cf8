#!/usr/bin/env python3
# Writes the BMP fuzz target's seeds into corpus/: small BMP files of each
# depth the loaders take, each after the byte that chooses turn and flags.
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def bmp(width, height, bits, palette, rows, compression=0, masks=b""):
    stride = (width * bits + 31) // 32 * 4
    pixels = b"".join(r.ljust(stride, b"\0") for r in rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    offset = 14 + len(info) + len(masks) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + masks + palette + pixels


grey2 = b"\0\0\0\0\xff\xff\xff\0"
grey16 = b"".join(bytes([i * 17] * 3) + b"\0" for i in range(16))
grey256 = b"".join(bytes([i] * 3) + b"\0" for i in range(256))
seeds = {
    "mono": (0x00, bmp(9, 3, 1, grey2, [b"\xaa\x80", b"\x55\x00", b"\xff\x80"])),
    "four": (0x05, bmp(3, 2, 4, grey16, [b"\x0f\x70", b"\xf0\x80"])),
    "eight": (0x2a, bmp(3, 2, 8, grey256, [b"\x00\x80\xff", b"\xff\x40\x00"])),
    "sixteen": (0x03, bmp(2, 2, 16, b"", [b"\x1f\x00\xe0\x03", b"\x00\x7c\xff\x7f"])),
    "bitfields": (0x11, bmp(2, 1, 16, b"", [b"\x1f\x00\xe0\x07"], 3, struct.pack("<III", 0xF800, 0x07E0, 0x001F))),
    "colour": (0x41, bmp(2, 2, 24, b"", [b"\x00\x00\xff\x00\xff\x00", b"\xff\x00\x00\xff\xff\xff"])),
    "topdown": (0x82, bmp(2, -2, 32, b"", [b"\x00\x00\xff\x00\x00\xff\x00\x00", b"\xff\x00\x00\x00\x80\x80\x80\x00"])),
}
os.makedirs(here, exist_ok=True)
for name, (choice, data) in seeds.items():
    with open(os.path.join(here, name + ".seed"), "wb") as f:
        f.write(bytes([choice]) + data)
