#!/usr/bin/env bash
# Draws the preview window's button glyphs (ImageMagick) and prints each as
# the hexadecimal Glyph.Data of U_Preview.dfm: the two toolbar buttons (a
# normal and a greyed image side by side) and the four page arrows. The
# bottom-left pixel is the background colour, which the button leaves out.
#   bash forms/U_Preview_glyphs.sh OUTDIR
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
bg='#FF00FF'
navy='#000080'
# png ARGS... FILE: the drawing, written as a plain 8-bit RGB picture.
png() { convert "${@:1:$#-1}" -depth 8 -type TrueColor -define png:color-type=2 -strip "${@: -1}"; }
# Page arrows, 16 x 16.
png -size 16x16 xc:"$bg" -fill "$navy" -draw 'rectangle 3,3 4,12' -draw 'polygon 12,3 12,12 6,7.5' "$out/first.png"
png -size 16x16 xc:"$bg" -fill "$navy" -draw 'polygon 10,3 10,12 5,7.5' "$out/prior.png"
png -size 16x16 xc:"$bg" -fill "$navy" -draw 'polygon 6,3 6,12 11,7.5' "$out/next.png"
png -size 16x16 xc:"$bg" -fill "$navy" -draw 'polygon 4,3 4,12 10,7.5' -draw 'rectangle 11,3 12,12' "$out/last.png"
# Exit: an open door with an arrow leaving it; print: a printer with its sheet.
door() {
  convert -size 24x24 xc:"$bg" -fill "$2" -draw 'rectangle 4,2 15,21' -fill "$bg" -draw 'rectangle 6,4 13,21' \
    -fill "$3" -draw 'polygon 6,4 12,6 12,22 6,21' \
    -fill "$2" -draw 'rectangle 14,11 19,13' -draw 'polygon 18,8 22,12 18,16' "$1"
}
printer() {
  convert -size 24x24 xc:"$bg" -fill white -stroke "$2" -draw 'rectangle 6,2 17,9' -stroke none \
    -fill "$3" -draw 'rectangle 2,9 21,17' -fill "$2" -draw 'rectangle 2,17 21,18' \
    -fill white -stroke "$2" -draw 'rectangle 6,14 17,21' -stroke none -fill '#00A000' -draw 'rectangle 17,11 18,12' "$1"
}
door "$out/sair_on.png" "$navy" '#8B5A2B'
door "$out/sair_off.png" '#808080' '#A0A0A0'
printer "$out/imprime_on.png" "$navy" '#707890'
printer "$out/imprime_off.png" '#808080' '#B0B0B0'
png "$out/sair_on.png" "$out/sair_off.png" +append "$out/sair.png"
png "$out/imprime_on.png" "$out/imprime_off.png" +append "$out/imprime.png"
for g in sair imprime first prior next last; do
  printf '%s ' "$g"
  xxd -p -u "$out/$g.png" | tr -d '\n'
  echo
done
