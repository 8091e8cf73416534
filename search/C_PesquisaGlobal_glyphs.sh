#!/usr/bin/env bash
# Draws the glyph of the earlier search dialogs' B_Pesquisa button
# (ImageMagick): a magnifying glass, 16 x 16, and prints it as the
# hexadecimal Glyph.Data of C_PesquisaGlobal.dfm and C_PesquisaGlobal2.dfm.
# The bottom-left pixel is the background colour, which the button leaves out.
#   bash search/C_PesquisaGlobal_glyphs.sh OUTDIR
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
convert -size 16x16 xc:'#FF00FF' \
  -fill '#DDEEFF' -stroke '#000080' -strokewidth 1.6 -draw 'circle 6,6 6,1.5' \
  -stroke none -fill '#000080' -draw 'polygon 9,10.5 10.5,9 15,13.5 13.5,15' \
  -depth 8 -type TrueColor -define png:color-type=2 -strip "$out/pesquisa.png"
xxd -p -u "$out/pesquisa.png" | tr -d '\n' | fold -w 64
echo
