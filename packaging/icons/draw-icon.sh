#!/usr/bin/env bash
# Draws the menu entry's icon (ImageMagick): a report sheet with its navy
# title band and a loaded lorry in front of it, in the sizes the hicolor
# icon theme expects, as OUTDIR/NxN/apps/korva-ven122.png. The pictures
# under packaging/icons/hicolor/ are its output:
#   bash packaging/icons/draw-icon.sh packaging/icons/hicolor
set -euo pipefail
out=${1:?output folder}
navy='#000080'
line='#4A5468'
# Drawn on a 256-unit square and scaled; below 32 pixels the sheet's rows
# are left out, as they would only blur.
sheet='fill white stroke '$line' stroke-width 8 stroke-linejoin round
  polygon 34,14 158,14 206,62 206,236 34,236
  fill #D5DAE4 stroke-width 6 polygon 158,14 158,62 206,62
  stroke none fill '$navy' rectangle 56,80 184,100'
rows='fill #9AA3B5 rectangle 56,118 184,128 rectangle 56,140 160,150'
lorry='stroke '$line' stroke-width 6 stroke-linejoin round
  fill #D9822B rectangle 64,150 188,216
  fill '$navy' polygon 188,166 220,166 244,196 244,216 188,216
  stroke none fill #BFD8FF polygon 198,174 218,174 234,194 198,194
  fill #1E1E1E stroke '$line' stroke-width 4 circle 96,220 96,242 circle 216,220 216,242
  stroke none fill #C8C8C8 circle 96,220 96,228 circle 216,220 216,228'
for size in 16 22 24 32 48 64 128 256; do
  s=$(awk "BEGIN { print $size / 256 }")
  picture="$sheet"
  [ "$size" -ge 32 ] && picture="$picture $rows"
  mkdir -p "$out/${size}x${size}/apps"
  convert -size "${size}x${size}" xc:none -draw "scale $s,$s $picture $lorry" \
    -strip -define png:color-type=6 "PNG32:$out/${size}x${size}/apps/korva-ven122.png"
done
