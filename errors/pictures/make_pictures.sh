#!/usr/bin/env bash
# Draws the error window's two pictures (ImageMagick): the background with
# the blue band and the product name, and the exclamation icon. Their bytes
# go, as hexadecimal, into the Picture.Data of Image1 and Image2 in U_Erro.dfm
# (print them with: xxd -p -u FILE | tr -d '\n').
set -euo pipefail
cd "$(dirname "$0")"
band='#1F4E9C'
frame='#163A78'
# 479 x 209: a thin frame, the band over the left third, KORVA near its top.
# The bottom-left pixel is white: it is the colour a transparent picture
# leaves out, and white is the window's own colour.
convert -size 479x209 xc:white \
  -fill "$band" -draw 'rectangle 0,0 159,208' \
  -fill none -stroke "$frame" -strokewidth 1 -draw 'rectangle 0,0 478,208' -draw 'rectangle 1,1 477,207' \
  -stroke none -fill white -font Liberation-Sans-Bold-Italic -pointsize 30 -gravity NorthWest \
  -annotate +22+18 'KORVA' \
  -fill white -draw 'point 0,208' \
  -depth 8 -type TrueColor -define png:color-type=2 -strip fundo.png
# 48 x 49: a white exclamation mark on a dark-blue disc, on white.
convert -size 48x49 xc:white \
  -fill "$frame" -draw 'circle 23.5,24 23.5,1.5' \
  -fill white -draw 'roundrectangle 20,9 27,31 3,3' -draw 'circle 23.5,38 23.5,34.5' \
  -depth 8 -type TrueColor -define png:color-type=2 -strip exclamacao.png
