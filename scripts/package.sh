#!/usr/bin/env bash
# Builds the Debian packages from the build tree (cpack -G DEB) and checks
# them: the files an installation holds, dependencies computed from the
# shared libraries, the programs run from the unpacked package, the
# distribution's hardening of every program and library (hardening-check),
# the software centres' description (appstreamcli), and lintian.
#   bash scripts/package.sh [BUILD_DIR]
#     -> BUILD_DIR/korva-ven122_<version>_<arch>.deb
#        BUILD_DIR/korva-ven122-dbgsym_<version>_<arch>.deb (debug symbols)
# Only what the package holds is built: the tree is configured without
# tests, benchmarks and fuzz targets (scripts/test.sh brings the tests back;
# the objects both use are the same). The release date of the
# manual pages and the changelog, and the files' times in the package, are
# the commit's (SOURCE_DATE_EPOCH): two builds of one commit are the same
# byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bash "$root/scripts/install-deps.sh" package
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi
bash "$root/scripts/build.sh" "$build" -DKORVA_TESTS=OFF -DKORVA_BENCH=OFF -DKORVA_FUZZ=OFF
cd "$build"
rm -f korva-ven122_*.deb korva-ven122-dbgsym_*.deb korva-ven122-dbgsym_*.ddeb
cpack -G DEB > cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
deb=$(ls korva-ven122_*.deb)
# Debian ships debug symbols as .deb; CPack names the file .ddeb.
for d in korva-ven122-dbgsym_*.ddeb; do mv "$d" "${d%.ddeb}.deb"; done
dbgsym=$(ls korva-ven122-dbgsym_*.deb)
fail() { echo "package: $*" >&2; exit 1; }

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
while read -r f; do
  case $f in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2254  # the listed pattern's * names the multiarch folder
  echo "$contents" | grep -qx "\./usr/${f//\*/[^/]*}" || fail "$deb lacks /usr/$f"
done < "$root/packaging/installed-files.txt"
depends=$(dpkg-deb --field "$deb" Depends)
for d in libc6 libsqlite3-0 libgtk-3-0 libcups2 fonts-liberation2 fonts-dejavu-core; do
  [[ ", $depends," == *", $d"[\ ,]* ]] || fail "Depends lacks $d: $depends"
done

# Unpacked anywhere, the programs find their libraries and their module.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Both packages are repacked by dpkg-deb: CPack's archives carry the time
# they were made, dpkg-deb takes the commit's (SOURCE_DATE_EPOCH) for the
# archive and its files, so two builds of one commit give the same bytes.
# CPack's debug-symbols package also lists its staging folder's paths in
# its md5sums and has no documentation folder: it gets the sums of the
# files it holds and the documentation of the package it belongs to (a
# link, as Debian's -dbgsym packages have it).
repack() {
  local deb=$1 dir=$scratch/repack
  rm -rf "$dir"
  dpkg-deb -R "$deb" "$dir"
  if [ "$deb" = "$dbgsym" ]; then
    (cd "$dir" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$dir/DEBIAN/md5sums"
    mkdir -p "$dir/usr/share/doc"
    ln -s korva-ven122 "$dir/usr/share/doc/korva-ven122-dbgsym"
  fi
  [ -z "${SOURCE_DATE_EPOCH:-}" ] || find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  dpkg-deb --root-owner-group -Zxz --build "$dir" "$deb" >/dev/null
  rm -rf "$dir"
}
repack "$deb"
repack "$dbgsym"
dpkg-deb -x "$deb" "$scratch/pkg"
missing=$(find "$scratch/pkg/usr" -type f \( -perm -u+x -o -name '*.so*' \) -exec ldd {} + 2>/dev/null | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
"$scratch/pkg/usr/bin/korva-host" --version
"$scratch/pkg/usr/bin/korva-sql" --version

# Every ELF file is stripped, and its debug information is in the dbgsym
# package under its build ID.
dpkg-deb -x "$dbgsym" "$scratch/dbg"
elves=()
while IFS= read -r -d '' f; do
  file -b "$f" | grep -q '^ELF' && elves+=("$f")
done < <(find "$scratch/pkg/usr" -type f -print0 | sort -z)
for f in "${elves[@]}"; do
  file -b "$f" | grep -q ', stripped' || fail "${f#"$scratch"/pkg} is not stripped"
  id=$(readelf -n "$f" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
  [ -n "$id" ] || fail "${f#"$scratch"/pkg} has no build ID"
  [ -s "$scratch/dbg/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
    fail "$dbgsym lacks the debug information of ${f#"$scratch"/pkg}"
done

# Built as the distribution builds: stack protector, fortified functions,
# read-only relocations bound at start-up, position-independent programs.
# The programs and the module are checked for all of it. The stack
# protector and fortify checks look for protected calls, and an internal
# library with no local buffers, or whose only fortifiable calls have sizes
# known at run time, has none although it is built with the same flags (one
# setting, cmake/KorvaHardening.cmake): those two are left out for them.
# Control-flow protection is not among the distribution's flags on amd64.
if command -v hardening-check >/dev/null; then
  echo "== hardening-check"
  programs=() libraries=()
  for f in "${elves[@]}"; do
    case $f in
      */usr/bin/* | */modules/*) programs+=("$f") ;;
      *) libraries+=("$f") ;;
    esac
  done
  hardening-check --nocfprotection "${programs[@]}" | sed "s|$scratch/pkg||" ||
    fail "hardening-check found unhardened programs"
  if [ ${#libraries[@]} -gt 0 ]; then
    hardening-check --nocfprotection --nostackprotector --nofortify "${libraries[@]}" | sed "s|$scratch/pkg||" ||
      fail "hardening-check found unhardened libraries"
  fi
fi
if command -v appstreamcli >/dev/null; then
  echo "== appstreamcli validate"
  appstreamcli validate --no-net --pedantic "$scratch"/pkg/usr/share/metainfo/*.metainfo.xml ||
    fail "the AppStream metainfo is not valid"
fi

for p in "$deb" "$dbgsym"; do
  echo "== $build/$p"
  dpkg-deb --field "$p"
done
if command -v lintian >/dev/null; then
  echo "== lintian"
  lintian --display-info --pedantic "$deb" "$dbgsym" || fail "lintian found errors"
fi
