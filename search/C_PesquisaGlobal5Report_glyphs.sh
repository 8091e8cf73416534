#!/usr/bin/env bash
# Draws the glyphs of the multi-selection dialog's three bulk-tick buttons
# (ImageMagick) and prints each as the hexadecimal Glyph.Data of
# C_PesquisaGlobal5Report.dfm: two check boxes, both ticked (select all),
# both empty (clear all), and one of each with arrows that swap them
# (invert). The bottom-left pixel is the background colour, which the
# button leaves out.
#   bash search/C_PesquisaGlobal5Report_glyphs.sh OUTDIR
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
bg='#FF00FF'
frame='#404040'
ink='#000080'
arrow='#008000'
# png ARGS... FILE: the drawing, written as a plain 8-bit RGB picture.
png() { convert "${@:1:$#-1}" -depth 8 -type TrueColor -define png:color-type=2 -strip "${@: -1}"; }
# The two boxes, 9 x 9, top left and bottom right of a 20 x 20 picture.
boxes=(-fill white -stroke "$frame" -strokewidth 1 -draw 'rectangle 1,1 9,9' -draw 'rectangle 10,10 18,18')
tick1=(-fill none -stroke "$ink" -strokewidth 2 -draw 'polyline 3,5 5,7 8,3')
tick2=(-fill none -stroke "$ink" -strokewidth 2 -draw 'polyline 12,14 14,16 17,12')
swap=(-stroke none -fill "$arrow" -draw 'rectangle 14,1 15,5' -draw 'polygon 12,5 17,5 14.5,8'
      -draw 'rectangle 4,14 5,18' -draw 'polygon 2,14 7,14 4.5,11')
png -size 20x20 xc:"$bg" +antialias "${boxes[@]}" "${tick1[@]}" "${tick2[@]}" "$out/todos.png"
png -size 20x20 xc:"$bg" +antialias "${boxes[@]}" "$out/nenhum.png"
png -size 20x20 xc:"$bg" +antialias "${boxes[@]}" "${tick1[@]}" "${swap[@]}" "$out/inverter.png"
for g in todos nenhum inverter; do
  printf '%s ' "$g"
  xxd -p -u "$out/$g.png" | tr -d '\n'
  echo
done
