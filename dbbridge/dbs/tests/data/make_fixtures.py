#!/usr/bin/env python3
"""Packs the DBS fixtures from the layout tables, without the library.

Run from this folder: python3 make_fixtures.py. Writes:
  three_by_five.dbs  version 3, columns of widths 8, 20 and 11, five rows
                     (row length 39, size 2272 + 3 x 656 + 5 x 39 = 4435)
  old_version1.dbs   version 1 with its 360-byte header, one column, two rows
"""
import struct

def text(s, size):
    b = s.encode("cp932")
    assert len(b) < size
    return b + b"\0" * (size - len(b))

def header_v3(list_flags, size, user, password, link, row_len, rows, cols,
              key, dsn, table, file_password=""):
    h = b"D3" + struct.pack("<HI", list_flags, size)
    h += text(file_password, 20) + text(user, 20) + text(password, 20)
    h += struct.pack("<III", link, row_len, rows)
    h += struct.pack("<III", 7, 1, 9999)            # defaults at 80, 84, 88
    h += struct.pack("<HH", cols, key)               # 92, 94
    h += struct.pack("<4H", 3, 0, 0, 0)              # 96..102
    h += struct.pack("<4H", 0, 0, 0, 0)              # 104..110
    h += struct.pack("<6H", 0, 0, 0, 0, 0, 0)        # 112..122
    h += b"\0" * 28                                  # 124
    h += struct.pack("<I", 42)                       # 152
    h += text("/labels/shelf.fmt", 260)              # 156
    h += text(dsn, 32)                               # 416
    area = text(table, 1384)                         # 448 .. 1831
    area += text("/labels/shelf.txt", 260)           # 1832: a mirror path
    area += b"\0" * (2272 - 448 - len(area))
    area = bytearray(area)
    area[2122 - 448] = 128                           # font character set
    h += bytes(area)
    assert len(h) == 2272
    return h

def column(kind, flags, width, offset, name, dbname, source_mode=0, link_path="", link_col=""):
    c = struct.pack("<HHII", kind, flags, width, offset)
    c += text(name, 32) + b"\0" * 32 + text(dbname, 32)
    c += text(link_path, 260) + text(link_col, 32)
    c += struct.pack("<B", source_mode) + b"\0" * 255
    assert len(c) == 656
    return c

def value(s, width):
    b = s.encode("cp932")
    assert len(b) <= width
    return b + b"\0" * (width - len(b))

def three_by_five():
    widths = [8, 20, 11]
    rows = [("A001", "りんご", "120"), ("A002", "表示板", "98.50"), ("A003", "", "0"),
            ("A004", "ソフト", "-3"), ("A005", "Fifth row text", "12345678901")]
    cols = [column(1, 0, 8, 0, "CODE", "CODE"),
            column(1, 0x80, 20, 8, "品名", "品名", source_mode=2),
            column(1, 0x40, 11, 28, "QTY", "QTY")]
    body = b"".join(value(r[i], widths[i]) for r in rows for i in range(3))
    size = 2272 + 3 * 656 + 5 * 39
    assert size == 4435
    h = header_v3(0, size, "labeluser", "", 0x4, 39, 5, 3, 1, "shopdb", "public.item")
    return h + b"".join(cols) + body

def old_version1():
    h = bytearray(360)
    h[0:2] = b"D1"
    struct.pack_into("<I", h, 4, 360 + 656 + 2 * 6)
    struct.pack_into("<III", h, 72, 6, 2, 0)
    struct.pack_into("<H", h, 92, 1)
    # Older linked files keep the database column name behind the field
    # name's NUL inside the field-name bytes.
    col = bytearray(column(1, 0, 6, 0, "NO", ""))
    col[12 + 3:12 + 3 + 5] = b"DBNO\0"
    return bytes(h) + bytes(col) + value("12", 6) + value("345678", 6)

if __name__ == "__main__":
    with open("three_by_five.dbs", "wb") as f:
        f.write(three_by_five())
    with open("old_version1.dbs", "wb") as f:
        f.write(old_version1())
