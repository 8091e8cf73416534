#!/usr/bin/env bash
# Draws the magnifier of the VEN122 window's two search buttons
# (ImageMagick) and prints it as the hexadecimal Glyph.Data of
# U_RMontagemCargas.dfm. The bottom-left pixel is the background colour,
# which the button leaves out. The toolbar buttons show their captions only:
# at 26 pixels high a glyph above the caption would cut the caption off.
#   bash reports/U_RMontagemCargas_glyphs.sh OUTDIR
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
convert -size 16x16 xc:'#FF00FF' -fill none -stroke '#000080' -strokewidth 2 -draw 'circle 6,6 6,2' \
  -strokewidth 3 -draw 'line 9,9 14,14' -depth 8 -type TrueColor -define png:color-type=2 -strip "$out/pesquisa.png"
xxd -p -u "$out/pesquisa.png" | tr -d '\n'
echo
