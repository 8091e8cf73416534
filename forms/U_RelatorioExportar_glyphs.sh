#!/usr/bin/env bash
# Draws the open-folder glyph of the export dialog's file button
# (ImageMagick) and prints it as the hexadecimal Glyph.Data of
# U_RelatorioExportar.dfm. The bottom-left pixel is the background colour,
# which the button leaves out.
#   bash forms/U_RelatorioExportar_glyphs.sh OUTDIR
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
convert -size 16x16 xc:'#FF00FF' -stroke '#806000' -strokewidth 1 \
  -fill '#E8C050' -draw 'polygon 1,3 6,3 7,5 13,5 13,13 1,13' \
  -fill '#F8E088' -draw 'polygon 3,8 15,8 13,13 1,13' \
  -depth 8 -type TrueColor -define png:color-type=2 -strip "$out/pasta.png"
xxd -p -u "$out/pasta.png" | tr -d '\n'
echo
