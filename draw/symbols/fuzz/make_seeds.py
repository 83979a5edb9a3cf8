#!/usr/bin/env python3
# Writes the symbol drawers' fuzz seeds into corpus/: for each drawer a
# barcode object record that draws, after the byte that chooses the drawer
# (low four bits) and the head density (high bits: 1 = 8 dots/mm), then
# the data, a NUL and the Code 128 control string. Two inputs are kept in
# corpus/ beside these as they are: a DataMatrix of 3748 dots a side taken
# off by 56, as the fuzzer found it (datamatrix_near_bound), and the same
# at 8192 dots, the most a symbol may have, grown by 8 (datamatrix_at_bound).
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
QR, PDF, DATAMATRIX, BARCODE, TEXT = range(5)
EIGHT_DOTS = 1 << 4


def record(kind, flags=0, module=500, bar_height=80, length=0, rotation=0):
    r = bytearray(64)
    struct.pack_into("<IhhhhH", r, 0, flags, 200, 200, 0, 0, rotation)
    r[16] = kind
    struct.pack_into("<HHhH", r, 18, 25, module, bar_height, length)
    return bytes(r)


def seed(drawer, rec, data, control=b""):
    return bytes([drawer | EIGHT_DOTS]) + rec + data + (b"\0" + control if control else b"")


seeds = {
    "qr": seed(QR, record(0, length=11), b"HELLO WORLD"),
    "qr_turned": seed(QR, record(0, length=4, rotation=1), b"1234"),
    "pdf417": seed(PDF, record(0, module=250, length=8), b"PDF417 8"),
    "datamatrix": seed(DATAMATRIX, record(0, length=6), b"ABC123"),
    "ean13": seed(BARCODE, record(3, flags=0x1, module=250, length=12), b"490123456789"),
    "code39": seed(BARCODE, record(0, module=250, length=6), b"*ABC1*"),
    "code128": seed(BARCODE, record(8, module=250, length=3), b"A1b", b"B"),
    "databar": seed(BARCODE, record(20, module=250, length=13), b"0123456789012"),
    "text": seed(TEXT, record(3, module=250, length=13), b"4901234567894"),
}
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name + ".seed"), "wb") as f:
        f.write(data)
