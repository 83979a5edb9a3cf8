#!/usr/bin/env python3
"""Writes box_label.fmt, a label format made from the file layout alone.

The label-format tests read this file besides those that the project's own
builder packs, so that a reader and a writer that agree on a wrong offset
cannot both pass. Nothing of the project is imported: every field is put at
its offset in the 1024-byte header, the 16-byte object table entries and
the 64-byte shape records by hand.

Run it again after changing it and check in both files:
    python3 write_box_label.py box_label.fmt
"""
import struct
import sys

HEADER_BYTES = 1024
ENTRY_BYTES = 16
SHAPE_RECORD_BYTES = 64

KIND_BOX = 3
SOURCE_NONE = 0x80
ENTRY_PRINTED = 0x80

# Shape flags: bits 0-1 give the shape; 1 box outline, 3 filled box.
BOX_OUTLINE = 1
FILLED_BOX = 3

LABEL_WIDTH = 400  # 0.1 mm
LABEL_LENGTH = 300
RASTER_PRINTER_TYPE = 170


def shape_record(flags, x, y, width, height, line_width):
    record = bytearray(SHAPE_RECORD_BYTES)
    struct.pack_into("<I", record, 0, flags)
    struct.pack_into("<hhhh", record, 4, x, y, width, height)
    record[12] = 0  # solid pen
    record[13] = 0  # fill pattern: plain colour
    struct.pack_into("<H", record, 14, line_width)
    struct.pack_into("<H", record, 16, 0)  # square corners
    struct.pack_into("<I", record, 20, 0x000000)  # black, as RGB
    return bytes(record)


def entry(kind, source, flags, record_size, record_offset):
    return struct.pack("<HHHHIB3x", kind | source, flags, 0, record_size, record_offset, 0)


def header(object_count, data_size):
    h = bytearray(HEADER_BYTES)
    h[0:2] = b"F3"
    struct.pack_into("<H", h, 2, object_count)
    struct.pack_into("<I", h, 4, HEADER_BYTES + ENTRY_BYTES * object_count + data_size)
    struct.pack_into("<I", h, 32, data_size)
    struct.pack_into("<HH", h, 36, LABEL_WIDTH, LABEL_LENGTH)
    struct.pack_into("<HH", h, 72, 1, 1)  # one row, one column
    struct.pack_into("<h", h, 86, -1)  # no inserted label
    # The print condition at 856: type, speed, contrast (both non-zero, or
    # the format carries no condition), cut count, printer number.
    struct.pack_into("<HHHHB", h, 856, RASTER_PRINTER_TYPE, 3, 5, 0, 1)
    struct.pack_into("<H", h, 880, 0)  # no extra copies
    h[884] = 0xFF  # the object table is of the current form
    return bytes(h)


def main():
    objects = [
        (FILLED_BOX, 100, 100, 200, 100, 5),
        (BOX_OUTLINE, 20, 20, 360, 260, 10),
    ]
    records = b"".join(shape_record(*o) for o in objects)
    table = b"".join(
        entry(KIND_BOX, SOURCE_NONE, ENTRY_PRINTED, SHAPE_RECORD_BYTES, i * SHAPE_RECORD_BYTES)
        for i in range(len(objects)))
    with open(sys.argv[1] if len(sys.argv) > 1 else "box_label.fmt", "wb") as f:
        f.write(header(len(objects), len(records)) + table + records)


if __name__ == "__main__":
    main()
