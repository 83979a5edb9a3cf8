#!/bin/sh
# Reference pictures made by ImageMagick from a 5 x 3 picture of distinct
# colours: quarter, half and three-quarter turns clockwise, left-right and
# top-bottom mirrors, and a nearest-neighbour doubling.
set -e
cd "$(dirname "$0")"
python3 - <<'PY'
w, h = 5, 3
px = bytes(v for y in range(h) for x in range(w) for v in (x * 50 + 5, y * 100 + 7, (x * 7 + y * 31) % 256))
open("colours5x3.ppm", "wb").write(b"P6\n%d %d\n255\n" % (w, h) + px)
PY
convert colours5x3.ppm -rotate 90 colours5x3_cw90.ppm
convert colours5x3.ppm -rotate 180 colours5x3_cw180.ppm
convert colours5x3.ppm -rotate 270 colours5x3_cw270.ppm
convert colours5x3.ppm -sample 200% colours5x3_x2.ppm
