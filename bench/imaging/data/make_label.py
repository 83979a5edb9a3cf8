#!/usr/bin/env python3
"""Makes label.gif and label.jpg: a 104 x 69 mm label at 12 dots/mm
(1248 x 832) with a frame, a rule, barcode-like bars, a gradient logo and a
photo-like patch. Needs ImageMagick (imagemagick) and cjpeg
(libjpeg-turbo-progs). Run in this folder. No figure of its own: the
pictures are bench_imaging's data, whose goal stands in its header."""
import math
import os
import subprocess

W, H = 1248, 832


def pixel(x, y):
    if x < 10 or x > W - 11 or y < 10 or y > H - 11 or 298 <= y <= 301:
        return (0, 0, 0)
    if 60 <= x < 560 and 40 <= y < 240:  # gradient logo
        t = (x - 60) / 500
        return (int(255 * t), int(128 * t), int(128 * (1 - t)))
    if 60 <= x < 460 and 420 <= y < 670:  # photo-like patch
        v = math.sin(x / 17.0) * math.cos(y / 23.0) + math.sin((x + y) / 41.0)
        return (int(128 + 60 * v) % 256, int(120 + 50 * math.sin(v * 2)) % 256, int(90 + 40 * v) % 256)
    if 700 <= x < 1190 and 360 <= y < 700:  # bars
        return (0, 0, 0) if (x * 7 // 13) % 3 == 0 or (x // 9) % 5 == 1 else (255, 255, 255)
    if (x - 1000) ** 2 + (y - 150) ** 2 < 80 ** 2:
        return (220, 0, 0)
    return (255, 255, 255)


with open("label.ppm", "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (W, H))
    for y in range(H):
        f.write(b"".join(bytes(pixel(x, y)) for x in range(W)))
subprocess.run(["convert", "label.ppm", "+dither", "-colors", "256", "label.gif"], check=True)
subprocess.run(["cjpeg", "-quality", "90", "-outfile", "label.jpg", "label.ppm"], check=True)
os.remove("label.ppm")
