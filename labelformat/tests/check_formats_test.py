#!/usr/bin/env python3
"""Cases of check_formats.py: one-object formats packed here by hand, each
record as the designer writes it and then broken in one way, so that the
check is seen to find every way it looks for, and to pass the sound forms.

    python3 check_formats_test.py
"""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_formats  # noqa: E402

DENSITY = 120  # dots per 10 mm; a module of 6 dots is 500 micrometres


def fmt(kind_source, record, density=DENSITY, printer_type=170, data_length=10):
    h = bytearray(1024)
    h[0:2] = b"F3"
    struct.pack_into("<HI", h, 2, 1, 1024 + 16 + len(record))
    struct.pack_into("<I", h, 32, len(record))
    struct.pack_into("<H", h, 856, printer_type)
    h[865] = density
    h[884] = 0xFF
    entry = struct.pack("<HHHHIB3x", kind_source, 0x80, data_length, len(record), 0, 0)
    return bytes(h) + entry + record


def text(flags, part, length=10):
    r = bytearray(128)
    struct.pack_into("<I", r, 0, flags)
    struct.pack_into("<H", r, 66, length)
    return bytes(r) + part


def code(part, dots=6, micrometres=500, correction=0, kind_text=None, barcode_type=0, at34=True, length=10):
    r = bytearray(64)
    struct.pack_into("<H", r, 24, length)
    r[16] = barcode_type
    struct.pack_into("<H", r, 20, micrometres)
    r[39] = dots
    struct.pack_into("<b", r, 34 if at34 else 38, correction)
    if kind_text is not None:
        struct.pack_into("<H", r, 32, kind_text)
    return bytes(r) + part


def shape(width, flags=1, points=0):
    r = bytearray(64)
    struct.pack_into("<I", r, 0, flags)
    struct.pack_into("<hH", r, 14, width, points)
    return bytes(r)


def caption(source, text_flags, part):
    c = bytearray(128)
    struct.pack_into("<HHHH", c, 0, 1 | source, 100, 0x80, text_flags)
    return bytes(c) + part


NAME = b"NAME\0"
COMBINE5 = struct.pack("<5H", 1, 2, 0, 0, 0)
COMBINE24 = struct.pack("<24H", 1, 2, *([0] * 22)) + bytes(24)
QR, PDF, INPUT, COMBINE = 20, 21, 0x20, 0x60

# name, kind and source, record, the ways it breaks the layout (None: clean)
CASES = [
    ("text_input_as_designed", 1 | INPUT, text(0, NAME), None),
    ("text_input_padded_to_160", 1 | INPUT, text(0, NAME).ljust(160, b"\0"), "record-size"),
    ("text_fixed_with_its_flag", 1, text(0x200, b"ABC\0"), None),
    ("text_fixed_without_its_flag", 1, text(0, b"ABC\0"), "fixed-flag"),
    ("text_combine_as_designed", 1 | COMBINE, text(0, COMBINE5), None),
    ("text_combine_with_the_fixed_flag", 1 | COMBINE, text(0x200, COMBINE5), "fixed-flag"),
    ("text_of_another_length_than_its_entry", 1 | INPUT, text(0, NAME, length=9), "data-length"),
    ("qr_of_another_length_than_its_entry", QR | INPUT, code(NAME, length=11), "data-length"),
    ("text_fixed_without_a_nul", 1, text(0x200, b"ABC"), "record-size"),
    ("qr_input_as_designed", QR | INPUT, code(NAME), None),
    ("qr_input_padded_to_96", QR | INPUT, code(NAME).ljust(96, b"\0"), "record-size"),
    # No correction lies within a module of no dots, not even 0.
    ("qr_module_of_no_dots", QR | INPUT, code(NAME, dots=0), "module-width dot-correction"),
    ("qr_module_apart_from_its_micrometres", QR | INPUT, code(NAME, micrometres=254), "module-width"),
    ("qr_module_wider_than_the_list", QR | INPUT, code(NAME, dots=37, micrometres=3083), "module-width"),
    ("qr_correction_at_its_limit", QR | INPUT, code(NAME, correction=-5), None),
    ("qr_correction_past_its_limit", QR | INPUT, code(NAME, correction=6), "dot-correction"),
    ("pdf_correction_past_its_limit", PDF | INPUT, code(NAME, correction=-6, at34=False), "dot-correction"),
    ("qr_combine_of_24_items", QR | COMBINE, code(COMBINE24), None),
    ("qr_combine_of_the_older_five", QR | COMBINE, code(COMBINE5), "record-size"),
    ("code128_with_its_kind_text", 2, code(b"AB\0", barcode_type=8, kind_text=67) + b"  \0", None),
    ("code128_kind_text_elsewhere", 2, code(b"AB\0", barcode_type=8, kind_text=70) + b"  \0", "record-size"),
    ("barcode_refer_padded", 2 | 0x40, code(bytes(4)).ljust(96, b"\0"), "record-size"),
    ("box_of_0.1_mm", 3 | 0x80, shape(1), None),
    ("box_of_no_line", 3 | 0x80, shape(0), "line-width"),
    ("box_of_100_mm", 3 | 0x80, shape(1000), "line-width"),
    ("line_of_no_line", 15 | 0x80, shape(0, flags=2), "line-width"),
    ("polygon_of_three_points", 18 | 0x80, shape(5, flags=0, points=3) + bytes(12), None),
    ("polygon_missing_its_points", 18 | 0x80, shape(5, flags=0, points=3), "record-size"),
    ("line_fixed_caption", 15, shape(5, flags=0x12) + caption(0, 0x200, b"AB\0"), None),
    ("line_fixed_caption_without_its_flag", 15, shape(5, flags=0x12) + caption(0, 0, b"AB\0"), "fixed-flag"),
    ("line_refer_caption_padded", 15 | 0x40, shape(5, flags=0x12) + caption(0x40, 0, bytes(4)), "record-size"),
]


class CheckFormats(unittest.TestCase):
    def test_each_case(self):
        for name, kind_source, record, tag in CASES:
            with self.subTest(name):
                tags = [f.tag for f in check_formats.check_bytes(fmt(kind_source, record))]
                self.assertEqual(tags, tag.split() if tag else [])

    def test_header_and_file_faults(self):
        good = fmt(1 | INPUT, text(0, NAME))
        self.assertEqual(check_formats.check_bytes(good), [])
        broken = {
            "short-file": good[:1000],
            "signature": b"G" + good[1:],
            "version": good[:1] + b"2" + good[2:],
            "total-size": good[:4] + struct.pack("<I", len(good) + 1) + good[8:],
            "trailing-bytes": good + b"\0",
        }
        for tag, data in broken.items():
            with self.subTest(tag):
                self.assertEqual([f.tag for f in check_formats.check_bytes(data)], [tag])

    def test_a_qkd_header_names_no_density(self):
        # Types 14 and 16 keep an option byte where the others keep the
        # density: the module is checked for its dots alone.
        record = code(NAME, micrometres=254)
        self.assertEqual(check_formats.check_bytes(fmt(QR | INPUT, record, density=32, printer_type=14)), [])
        self.assertNotEqual(check_formats.check_bytes(fmt(QR | INPUT, record, density=32, printer_type=170)), [])


if __name__ == "__main__":
    unittest.main()
