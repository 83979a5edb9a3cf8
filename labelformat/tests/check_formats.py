#!/usr/bin/env python3
"""Reads label format files by the byte tables of the file layout alone and
says what in them breaks that layout.

Nothing of the project is used: the header, the 16-byte object table and
each record are walked by their own offsets here, so that a writer and the
project's reader that agree on a wrong size cannot both pass. Each record
must be as the designer writes it: its kind's fixed part, then the part of
its data source (and a barcode's kind text), nothing padded behind; a text
carries the fixed-text flag only when its source is a fixed text; a text and
a 2-D code keep their entry's data length in their record; a shape's
line is 0.1 to 99.9 mm wide; a 2-D code has a module of at least one dot
and a dot correction that module allows.

    check_formats.py FILE_OR_FOLDER...
        every file must read clean
    check_formats.py --corpus FOLDER
        every file of the folder must read clean, except those named
        broken-WHAT-...: those must break the layout, WHAT among the ways
    check_formats.py --make-formats PROGRAM TYPE...
        runs PROGRAM into new folders (the list formats' and the shipping
        screen's) for each printer type and checks what it wrote
    check_formats.py --tag FILE
        prints the first way FILE breaks the layout (nothing when clean)

Exit status 0 when everything held, 1 otherwise.
"""
import os
import struct
import subprocess
import sys
import tempfile

HEADER = 1024
ENTRY = 16
MAX_DATA = 0x20000

FIXED, INPUT, REFER, COMBINE, NONE = 0x00, 0x20, 0x40, 0x60, 0x80

# Bytes of each kind's fixed part, before its data-source part.
FIXED_PART = {
    1: 128, 2: 64, 3: 0, 4: 128, 5: 128, 6: 32, 7: 0, 8: 128, 9: 128, 10: 128,
    11: 0, 12: 0, 13: 128, 14: 0, 15: 192, 16: 0, 17: 192, 18: 0, 19: 128,
    20: 64, 21: 64, 22: 2, 24: 18, 25: 0, 26: 64, 27: 92, 28: 14, 29: 0,
    30: 0, 31: 0,
}
TEXT_RECORD = 128
CODE_RECORD = 64
SHAPE_RECORD = 64
CAPTION_RECORD = 128
IMAGE_RECORD = 32
IMAGE_PATH_AREA = 145  # 144 characters and their NUL

KIND_TEXT, KIND_BARCODE, KIND_BOX, KIND_IMAGE = 1, 2, 3, 6
KIND_LINE, KIND_CIRCLE, KIND_POLYGON = 15, 17, 18
KIND_QR, KIND_PDF, KIND_DATAMATRIX = 20, 21, 26
SHAPES = (KIND_BOX, KIND_LINE, KIND_CIRCLE, KIND_POLYGON)
TWO_D = (KIND_QR, KIND_PDF, KIND_DATAMATRIX)
CODE128, GS1_128 = 8, 12  # barcode types with a kind text

TEXT_FIXED_FLAG = 0x200
IMAGE_EMBEDDED = 0x20
SHAPE_CAPTION = 0x10
MAX_POLYGON_POINTS = 32
# Printer types whose header byte 865 is an option byte, not the density.
QKD_TYPES = (14, 16)
PDF_MAX_MODULE = 25


def u8(b, at):
    return b[at]


def i8(b, at):
    return struct.unpack_from("<b", b, at)[0]


def u16(b, at):
    return struct.unpack_from("<H", b, at)[0]


def i16(b, at):
    return struct.unpack_from("<h", b, at)[0]


def u32(b, at):
    return struct.unpack_from("<I", b, at)[0]


def text_part(rec, at):
    """Bytes of a NUL-terminated text at at and its NUL, None without one."""
    end = rec.find(b"\0", at)
    return None if end < 0 else end + 1 - at


def source_part(rec, at, source, refer_bytes, combine_bytes):
    """Bytes of the data-source part at at, None when its text has no NUL."""
    if source in (FIXED, INPUT):
        return text_part(rec, at)
    if source == REFER:
        return refer_bytes
    if source == COMBINE:
        return combine_bytes
    return 0


class Fault:
    def __init__(self, tag, row, what):
        self.tag, self.row, self.what = tag, row, what

    def __str__(self):
        return ("" if self.row is None else "object %d: " % (self.row + 1)) + self.what + " [" + self.tag + "]"


class Check:
    def __init__(self, header):
        self.faults = []
        self.printer_type = u16(header, 856)
        self.density = 0 if self.printer_type in QKD_TYPES else u8(header, 865)

    def fault(self, tag, row, what):
        self.faults.append(Fault(tag, row, what))

    # The size the designer gives a record: fixed part, source part, and a
    # barcode's kind text; None (after a fault) when a text runs off it.
    def expected_size(self, row, kind, source, rec):
        def part(at, refer_bytes, combine_bytes):
            n = source_part(rec, at, source, refer_bytes, combine_bytes) if at <= len(rec) else None
            if n is None:
                self.fault("record-size", row, "the data-source text at %d has no NUL inside its record" % at)
            return n

        if kind == KIND_TEXT:
            n = part(TEXT_RECORD, 4, 10)
            return None if n is None else TEXT_RECORD + n
        if kind == KIND_BARCODE:
            n = part(CODE_RECORD, 4, 10)
            if n is None:
                return None
            size = CODE_RECORD + n
            if len(rec) >= CODE_RECORD and u8(rec, 16) in (CODE128, GS1_128):
                if u16(rec, 32) != size:
                    self.fault("record-size", row, "the kind text is said to start at %d, not behind the data-source "
                               "part at %d" % (u16(rec, 32), size))
                    return None
                t = text_part(rec, size)
                if t is None:
                    self.fault("record-size", row, "the kind text at %d has no NUL inside its record" % size)
                    return None
                size += t
            return size
        if kind in TWO_D:
            n = part(CODE_RECORD, 4, 72)
            return None if n is None else CODE_RECORD + n
        if kind == KIND_IMAGE:
            if source == FIXED and len(rec) >= 4 and u32(rec, 0) & IMAGE_EMBEDDED:
                return IMAGE_RECORD + IMAGE_PATH_AREA
            n = part(IMAGE_RECORD, 2, 0)
            return None if n is None else IMAGE_RECORD + n
        if kind == KIND_BOX:
            return SHAPE_RECORD
        if kind in (KIND_LINE, KIND_CIRCLE):
            if len(rec) < 4 or not u32(rec, 0) & SHAPE_CAPTION:
                return SHAPE_RECORD
            n = part(SHAPE_RECORD + CAPTION_RECORD, 2, 10)
            return None if n is None else SHAPE_RECORD + CAPTION_RECORD + n
        if kind == KIND_POLYGON:
            if len(rec) < SHAPE_RECORD:
                return SHAPE_RECORD
            points = u16(rec, 16)
            if points > MAX_POLYGON_POINTS:
                self.fault("polygon-points", row, "%d points, more than %d" % (points, MAX_POLYGON_POINTS))
            return SHAPE_RECORD + 4 * points
        return None  # the other kinds' layouts are checked by their least size only

    def record(self, row, kind, source, rec, data_length):
        least = FIXED_PART[kind]
        if kind in SHAPES:
            # A line or circle has its caption's 128 bytes only with a caption.
            least = SHAPE_RECORD
            if kind in (KIND_LINE, KIND_CIRCLE) and len(rec) >= 4 and u32(rec, 0) & SHAPE_CAPTION:
                least += CAPTION_RECORD
        if len(rec) < least:
            self.fault("record-size", row, "kind %d record of %d bytes, below its fixed part of %d"
                       % (kind, len(rec), least))
            return
        size = self.expected_size(row, kind, source, rec)
        if size is not None and size != len(rec):
            self.fault("record-size", row, "kind %d record of %d bytes where its layout ends at %d"
                       % (kind, len(rec), size))
        if kind == KIND_TEXT:
            self.fixed_flag(row, "text", u32(rec, 0), source)
        # A text and a 2-D code keep the entry's data length in the record too.
        kept_at = {KIND_TEXT: 66, KIND_QR: 24, KIND_PDF: 24, KIND_DATAMATRIX: 24}.get(kind)
        if kept_at is not None and u16(rec, kept_at) != data_length:
            self.fault("data-length", row, "data length %d in the record at %d, %d in the entry"
                       % (u16(rec, kept_at), kept_at, data_length))
        if kind in (KIND_LINE, KIND_CIRCLE) and u32(rec, 0) & SHAPE_CAPTION:
            caption_source = u16(rec, SHAPE_RECORD) & 0xE0
            if caption_source != source:
                self.fault("caption-source", row, "caption source 0x%02X, entry source 0x%02X" % (caption_source, source))
            self.fixed_flag(row, "caption", u16(rec, SHAPE_RECORD + 6), caption_source)
        if kind in SHAPES:
            width = i16(rec, 14)
            if not 1 <= width <= 999:
                self.fault("line-width", row, "kind %d line width %d, not 1 to 999 (0.1 to 99.9 mm)" % (kind, width))
        if kind in TWO_D:
            self.module(row, kind, rec)

    def fixed_flag(self, row, what, flags, source):
        if bool(flags & TEXT_FIXED_FLAG) != (source == FIXED):
            self.fault("fixed-flag", row, "%s flag 0x200 %s with source 0x%02X" %
                       (what, "set" if flags & TEXT_FIXED_FLAG else "clear", source))

    def module(self, row, kind, rec):
        dots = u8(rec, 39)
        largest = PDF_MAX_MODULE if kind == KIND_PDF else None
        if self.density:
            largest = min(largest or 9999, self.density * 3 // 10)
        if dots < 1 or (largest is not None and dots > largest):
            self.fault("module-width", row, "module of %d dots, not 1 to %s" % (dots, largest))
        elif self.density and u16(rec, 20) != dots * 10000 // self.density:
            self.fault("module-width", row, "module of %d dots is %d micrometres at %d dots per 10 mm, not %d"
                       % (dots, dots * 10000 // self.density, self.density, u16(rec, 20)))
        correction = i8(rec, 38 if kind == KIND_PDF else 34)
        if abs(correction) > dots - 1:
            self.fault("dot-correction", row, "dot correction %d with a module of %d dots (at most %d either way)"
                       % (correction, dots, max(dots - 1, 0)))


def check_bytes(b):
    """The faults of one file, in the order a reader meets them."""
    if len(b) < HEADER:
        return [Fault("short-file", None, "%d bytes, shorter than the %d-byte header" % (len(b), HEADER))]
    c = Check(b[:HEADER])
    if b[0:1] != b"F":
        c.fault("signature", None, "signature %r, not 'F'" % b[0:1])
        return c.faults
    if b[1:2] != b"3":
        c.fault("version", None, "version %r, not '3'" % b[1:2])
        return c.faults
    count, total, data_size = u16(b, 2), u32(b, 4), u32(b, 32)
    if total != HEADER + ENTRY * count + data_size:
        c.fault("total-size", None, "total size %d, not 1024 + 16 x %d + %d" % (total, count, data_size))
        return c.faults
    if data_size > MAX_DATA:
        c.fault("data-size", None, "data area of %d bytes, above %d" % (data_size, MAX_DATA))
        return c.faults
    if len(b) < total:
        c.fault("short-file", None, "%d bytes, the header promises %d" % (len(b), total))
        return c.faults
    data = b[HEADER + ENTRY * count:total]
    images = []
    for row in range(count):
        e = b[HEADER + ENTRY * row:HEADER + ENTRY * (row + 1)]
        word, data_length, size, offset = u16(e, 0), u16(e, 4), u16(e, 6), u32(e, 8)
        kind, source = word & 0x1F, word & 0xE0
        if word == 0:
            c.fault("empty-row", row, "an empty row")
            continue
        if word & 0xFF00 or kind not in FIXED_PART:
            c.fault("kind", row, "entry word 0x%04X names no kind" % word)
            continue
        if offset > data_size or size > data_size - offset:
            c.fault("record-outside", row, "record of %d bytes at %d, beyond the data area of %d"
                    % (size, offset, data_size))
            continue
        rec = data[offset:offset + size]
        c.record(row, kind, source, rec, data_length)
        if kind == KIND_IMAGE and source == FIXED and size >= 4 and u32(rec, 0) & IMAGE_EMBEDDED:
            images.append(row)
    at = total
    for row in images:
        if at + 4 > len(b) or at + 4 + u32(b, at) > len(b):
            c.fault("image-blocks", row, "the embedded image's block runs past the end of the file")
            return c.faults
        at += 4 + u32(b, at)
    if at != len(b):
        c.fault("trailing-bytes", None, "%d bytes behind the data area and the image blocks" % (len(b) - at))
    return c.faults


def check_file(path):
    with open(path, "rb") as f:
        return check_bytes(f.read())


def report(path, faults):
    for fault in faults:
        print("%s: %s" % (path, fault))
    return not faults


def files_of(paths):
    for p in paths:
        if os.path.isdir(p):
            for name in sorted(os.listdir(p)):
                yield os.path.join(p, name)
        else:
            yield p


def check_corpus(folder):
    ok = True
    for path in files_of([folder]):
        name = os.path.basename(path)
        faults = check_file(path)
        if name.startswith("broken-"):
            tags = {f.tag for f in faults}
            named = [t for t in tags if name.startswith("broken-" + t + "-") or name == "broken-" + t]
            if not named:
                print("%s: named broken, but breaks the layout in %s" % (path, ", ".join(sorted(tags)) or "no way"))
                ok = False
        elif not report(path, faults):
            print("%s: an input meant to break the layout is named broken-%s-%s" % (path, faults[0].tag, name))
            ok = False
    return ok


def check_make_formats(program, types):
    ok = True
    for printer_type in types:
        # The list formats go to the first folder, the shipping screen's to
        # the second: both must get some.
        with tempfile.TemporaryDirectory() as rft, tempfile.TemporaryDirectory() as fmt:
            run = subprocess.run([program, rft, printer_type, fmt], stdout=subprocess.DEVNULL)
            written = [os.path.join(folder, name) for folder in (rft, fmt) for name in sorted(os.listdir(folder))]
            if run.returncode != 0 or not os.listdir(rft) or not os.listdir(fmt):
                print("%s %s: exit %d, %d formats written" % (program, printer_type, run.returncode, len(written)))
                ok = False
            for path in written:
                ok = report("%s (type %s)" % (os.path.basename(path), printer_type), check_file(path)) and ok
    return ok


def main(args):
    if len(args) >= 2 and args[0] == "--corpus":
        ok = all([check_corpus(folder) for folder in args[1:]])
    elif len(args) >= 3 and args[0] == "--make-formats":
        ok = check_make_formats(args[1], args[2:])
    elif len(args) == 2 and args[0] == "--tag":
        faults = check_file(args[1])
        if faults:
            print(faults[0].tag)
        ok = True
    elif args and not args[0].startswith("--"):
        ok = True
        for path in files_of(args):
            ok = report(path, check_file(path)) and ok
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
