#!/usr/bin/env python3
"""Makes the JPEG fixtures and their expected pixels.

JPEGs come from libjpeg-turbo's cjpeg (package libjpeg-turbo-progs) and, for
CMYK, from ImageMagick (package imagemagick). Expected pixels are djpeg's
decoding (PPM, or PGM for grey files); for CMYK, ImageMagick's conversion to
sRGB. Run in this folder.
"""
import os
import subprocess


def source_ppm(name, w, h):
    with open(name, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        for y in range(h):
            for x in range(w):
                f.write(bytes(((x * 37 + y * 11) % 256, (x * 7 + y * 53) % 256, (x * y * 13 + 90) % 256)))


def run(*args, out=None):
    with open(out, "wb") if out else open(os.devnull, "wb") as sink:
        subprocess.run(args, check=True, stdout=sink)


CJPEG = {
    "colour.jpg": ["-quality", "90"],
    "grey.jpg": ["-grayscale"],
    "progressive.jpg": ["-progressive"],
    "full_chroma.jpg": ["-sample", "1x1"],
    "restarts.jpg": ["-restart", "1"],
    "arithmetic.jpg": ["-arithmetic"],
}

if __name__ == "__main__":
    source_ppm("src.ppm", 13, 7)
    source_ppm("src5x2.ppm", 5, 2)
    source_ppm("src4x2.ppm", 4, 2)
    for name, options in CJPEG.items():
        run("cjpeg", *options, "-outfile", name, "src.ppm")
    run("cjpeg", "-outfile", "size5x2.jpg", "src5x2.ppm")
    run("cjpeg", "-outfile", "size4x2.jpg", "src4x2.ppm")
    for name in list(CJPEG) + ["size5x2.jpg", "size4x2.jpg"]:
        run("djpeg", "-pnm", "-outfile", name[:-4] + ".pnm", name)
    subprocess.run(["convert", "src.ppm", "-colorspace", "CMYK", "cmyk.jpg"], check=True)
    subprocess.run(["convert", "cmyk.jpg", "-colorspace", "sRGB", "-strip", "cmyk.pnm"], check=True)
    for name in ("src.ppm", "src5x2.ppm", "src4x2.ppm"):
        os.remove(name)
