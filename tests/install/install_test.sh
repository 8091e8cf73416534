#!/usr/bin/env bash
# Installs the build into a scratch prefix, moves the installed tree, checks
# that no installed file names the build or source tree, then runs the
# installed programs with both trees out of reach (an empty file system
# mounted over each in a private mount namespace) and /etc writable only
# there: a demo database, and the report window printed to PDF by a
# scripted user against the database of the machine's settings, then of the
# user's.
#   bash tests/install/install_test.sh BUILD_DIR SOURCE_DIR VERSION
# Exits 77 (skipped) where mount namespaces are refused.
set -euo pipefail
build=$(cd "$1" && pwd -P)
src=$(cd "$2" && pwd -P)
version=$3
tmp=${TMPDIR:-/tmp}
# The scratch folder must stay in reach when the trees are hidden.
case "$(cd "$tmp" && pwd -P)/" in "$src"/*|"$build"/*) tmp=/tmp ;; esac
work=$(mktemp -d "$tmp/korva-install-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" --strip >/dev/null
# An installed tree keeps working wherever it is moved as a whole.
mv "$work/staged" "$work/prefix"
prefix=$work/prefix

while read -r f; do
  case $f in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086  # the pattern's * names the multiarch folder
  set -- "$prefix"/$f
  [ -e "$1" ] || fail "not installed: $f"
done < "$src/packaging/installed-files.txt"

named=$(grep -rlF -e "$build" -e "$src" "$prefix" || true)
[ -z "$named" ] || fail "installed files naming the build or source tree: $named"
while IFS= read -r -d '' f; do
  file -b "$f" | grep -q '^ELF' || continue
  runpath=$(readelf -d "$f" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  # shellcheck disable=SC2016  # $ORIGIN is the loader's, not the shell's
  [ -z "$(echo "$runpath" | tr ':' '\n' | grep -v '^\$ORIGIN' | grep -v '^$' || true)" ] ||
    fail "$f searches for libraries outside its installation: $runpath"
done < <(find "$prefix" -type f -print0)

# The run itself, inside the namespace.
mkdir -p "$work/etc-up" "$work/etc-work" "$work/home" "$work/xdg/korva" "$work/data" "$work/out"
sed "s|KORVA_DEMO_PDF|$work/out/ven122.pdf|" "$src/scripts/ven122-demo.script" > "$work/user.script"
cat > "$work/inside.sh" <<'INSIDE'
set -euo pipefail
build=$1 src=$2 prefix=$3 work=$4 version=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
mount -t tmpfs -o size=1m,mode=0555 korva-out-of-reach "$src"
[ -e "$build" ] && mount -t tmpfs -o size=1m,mode=0555 korva-out-of-reach "$build"
mount -t overlay overlay -o "lowerdir=/etc,upperdir=$work/etc-up,workdir=$work/etc-work" /etc
[ ! -e "$build/CMakeCache.txt" ] && [ ! -e "$src/CMakeLists.txt" ] || fail "the build tree is still in reach"
mkdir -p /etc/korva

run() {  # run LOG PROGRAM ARGS...: the installed program, in a plain environment
  local log=$1; shift
  env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 TMPDIR="$work" KORVA_UI_BACKEND=headless \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
    ${XDG:+XDG_CONFIG_HOME="$XDG"} "${EXTRA[@]}" "$@" >"$work/$log" 2>&1 ||
    { cat "$work/$log" >&2; fail "$* ($log)"; }
}
EXTRA=()
XDG=

run version.log "$prefix/bin/korva-host" --version
[ "$(cat "$work/version.log")" = "korva-host $version" ] || fail "korva-host --version: $(cat "$work/version.log")"
run sqlversion.log "$prefix/bin/korva-sql" --version
[ "$(cat "$work/sqlversion.log")" = "korva-sql $version" ] || fail "korva-sql --version: $(cat "$work/sqlversion.log")"

run demo.log "$prefix/bin/korva-host" demo-db --seed 1 --scale 60 "$work/data/demo.db"
run count.log "$prefix/bin/korva-sql" --db "$work/data/demo.db" -c "select count(*) n from korva_mat.nota_saida"
[ "$(tr -d '\r' < "$work/count.log")" = "$(printf 'N\n60')" ] || fail "korva-sql: $(cat "$work/count.log")"

# print LABEL: the menu entry's command, the user's script printing the
# report; the font configuration loaded must be the installation's.
print() {
  rm -f "$work/out/ven122.pdf"
  EXTRA=(KORVA_UI_SCRIPT="$work/user.script" FC_DEBUG=1024)
  run "$1.log" "$prefix/bin/korva-host" run
  EXTRA=()
  [ -s "$work/out/ven122.pdf" ] || { cat "$work/$1.log" >&2; fail "$1: the report was not printed"; }
  checkpdf "$1" "$work/out/ven122.pdf"
}
# checkpdf LABEL FILE: the report a person reads, in the faces it names.
checkpdf() {
  grep -q "Loading config file from $prefix/share/korva/fonts.conf" "$work/$1.log" ||
    fail "$1: the installation's fonts.conf was not used"
  pdftotext -l 1 "$2" - | grep -q "Relatório de Montagem de Cargas" || fail "$1: no report title"
  pdffonts "$2" | grep -q "LiberationSans.* yes " || fail "$1: Liberation Sans not embedded"
}
# The machine's settings alone; then the user's file over the machine's;
# then XDG_CONFIG_HOME over ~/.config.
echo "SERVER NAME=$work/data/demo.db" > /etc/korva/ven122.conf
print machine
echo "SERVER NAME=$work/data/missing.db" > /etc/korva/ven122.conf
mkdir -p "$work/home/.config/korva"
echo "SERVER NAME=$work/data/demo.db" > "$work/home/.config/korva/ven122.conf"
print user
echo "SERVER NAME=$work/data/missing.db" > "$work/home/.config/korva/ven122.conf"
echo "SERVER NAME=$work/data/demo.db" > "$work/xdg/korva/ven122.conf"
XDG=$work/xdg
print xdg
XDG=

# The report from the command line, where the host has the command.
run help.log "$prefix/bin/korva-host" --help
if grep -q '^  report ' "$work/help.log"; then
  EXTRA=(FC_DEBUG=1024)
  run report.log "$prefix/bin/korva-host" report --db "$work/data/demo.db" --company 0 \
    --from 16/06/2026 --to 15/12/2026 --pdf "$work/out/report.pdf"
  EXTRA=()
  checkpdf report "$work/out/report.pdf"
fi

# The menu entry is valid and starts the command run above.
desktop=$prefix/share/applications/korva-ven122.desktop
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "$desktop"; fi
grep -qx "Exec=korva-host run" "$desktop" || fail "$desktop does not start korva-host run"
# The manual pages format without a warning.
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
echo "installed tree at $prefix ran without the build tree"
INSIDE

if unshare -m --propagation private true 2>/dev/null; then
  ns=(unshare -m --propagation private)
elif unshare -rm true 2>/dev/null; then
  ns=(unshare -rm)
else
  echo "mount namespaces are refused here: the installed programs were not run" >&2
  exit 77
fi
"${ns[@]}" bash "$work/inside.sh" "$build" "$src" "$prefix" "$work" "$version"
