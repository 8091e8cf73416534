#!/usr/bin/env bash
# Draws the pictures of the base windows' toolbar buttons (ImageMagick) and
# prints each as the hexadecimal Glyph.Data of C_Print_Form5.dfm, C_Form5.dfm
# and C_Consult_Form5.dfm (salvar: U_RelatorioExportar.dfm; ok, cancela and
# localiza: search/C_PesquisaGlobal5.dfm). Each is 12 x 12, small enough to stand above the
# caption in a 26-pixel button, a normal and a greyed image side by side.
# The bottom-left pixel is the background colour, which the button leaves out.
#   bash forms/C_Print_Form5_glyphs.sh OUTDIR
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
bg='#FF00FF'
# png ARGS... FILE: the drawing, written as a plain 8-bit RGB picture.
png() { convert "${@:1:$#-1}" -depth 8 -type TrueColor -define png:color-type=2 -strip "${@: -1}"; }
# draw NAME INK FILL ACCENT FILE [WARN]: one 12 x 12 picture in the given colours.
draw() {
  local name=$1 ink=$2 fill=$3 accent=$4 file=$5 warn=${6:-$4}
  local d=(-size 12x12 xc:"$bg" +antialias -strokewidth 1)
  case $name in
    visualiza)  # a screen on its stand
      d+=(-fill "$fill" -stroke "$ink" -draw 'rectangle 0,0 11,8' -stroke none -fill white -draw 'rectangle 2,2 5,3'
          -fill "$ink" -draw 'rectangle 5,9 6,10' -draw 'rectangle 3,11 8,11') ;;
    imprime)    # a printer with its sheet
      d+=(-fill white -stroke "$ink" -draw 'rectangle 3,0 8,4' -stroke none -fill "$fill" -draw 'rectangle 1,4 10,8'
          -fill "$ink" -draw 'rectangle 1,8 10,8' -fill white -stroke "$ink" -draw 'rectangle 3,7 8,11'
          -stroke none -fill "$accent" -draw 'point 9,5') ;;
    exportar)   # a sheet and an arrow leaving it
      d+=(-fill white -stroke "$ink" -draw 'rectangle 1,0 7,10' -stroke none -fill "$ink" -draw 'rectangle 2,3 5,3' -draw 'rectangle 2,5 5,5'
          -fill "$accent" -draw 'rectangle 5,7 9,8' -draw 'polygon 9,5 11,7.5 9,10') ;;
    envia)      # an envelope
      d+=(-fill white -stroke "$ink" -draw 'rectangle 0,2 11,10' -fill none -draw 'polyline 0,2 5.5,7 11,2') ;;
    sair)       # an open door with an arrow leaving it
      d+=(-fill "$ink" -draw 'rectangle 1,0 7,11' -fill "$bg" -draw 'rectangle 2,1 6,11' -fill "$fill" -draw 'polygon 2,1 5,2 5,11 2,11'
          -fill "$accent" -draw 'rectangle 6,5 9,6' -draw 'polygon 9,3 11,5.5 9,8') ;;
    localiza)   # a magnifying glass
      d+=(-fill white -stroke "$ink" -draw 'circle 4.5,4.5 4.5,1' -stroke none -fill "$accent" -draw 'polygon 7,8 8,7 11,10 10,11') ;;
    grafico)    # a bar chart
      d+=(-fill "$ink" -draw 'rectangle 1,11 11,11' -draw 'rectangle 1,0 1,11' -fill "$accent" -draw 'rectangle 3,6 4,10'
          -fill "$fill" -draw 'rectangle 6,2 7,10' -fill "$accent" -draw 'rectangle 9,4 10,10') ;;
    salvar)     # a diskette
      d+=(-fill "$fill" -stroke "$ink" -draw 'rectangle 0,0 11,11' -stroke none -fill white -draw 'rectangle 3,1 8,5'
          -fill "$ink" -draw 'rectangle 3,8 8,11' -fill "$fill" -draw 'rectangle 6,9 7,10') ;;
    ok)         # a tick
      d+=(-fill none -stroke "$accent" -strokewidth 2 -draw 'polyline 1,6 4,9 10,2') ;;
    cancela)    # a cross
      d+=(-fill none -stroke "$warn" -strokewidth 2 -draw 'line 2,2 9,9' -draw 'line 9,2 2,9') ;;
    detalhe)    # a sheet of lines
      d+=(-fill white -stroke "$ink" -draw 'rectangle 1,0 10,11' -stroke none -fill "$accent" -draw 'rectangle 3,2 8,2'
          -fill "$ink" -draw 'rectangle 3,4 8,4' -draw 'rectangle 3,6 8,6' -draw 'rectangle 3,8 6,8') ;;
  esac
  png "${d[@]}" "$file"
}
navy='#000080'
for g in visualiza imprime exportar envia sair localiza grafico detalhe salvar ok cancela; do
  draw $g "$navy" '#8BA4C8' '#008000' "$out/${g}_on.png" '#C00000'
  draw $g '#808080' '#C0C0C0' '#A0A0A0' "$out/${g}_off.png"
  png "$out/${g}_on.png" "$out/${g}_off.png" +append "$out/$g.png"
  printf '%s ' "$g"
  xxd -p -u "$out/$g.png" | tr -d '\n'
  echo
done
