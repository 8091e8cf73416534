#!/usr/bin/env bash
# Builds the Debian package from the build tree (cpack -G DEB) and checks
# it: the files an installation holds, dependencies computed from the
# shared libraries, the programs run from the unpacked package, and lintian.
#   bash scripts/package.sh [BUILD_DIR]     -> BUILD_DIR/korva-ven122_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$build"
cd "$build"
rm -f korva-ven122_*.deb
cpack -G DEB > cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
deb=$(ls korva-ven122_*.deb)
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
dpkg-deb -x "$deb" "$scratch"
missing=$(find "$scratch/usr" -type f \( -perm -u+x -o -name '*.so*' \) -exec ldd {} + 2>/dev/null | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
"$scratch/usr/bin/korva-host" --version
"$scratch/usr/bin/korva-sql" --version

echo "== $build/$deb"
dpkg-deb --field "$deb"
if command -v lintian >/dev/null; then
  echo "== lintian"
  lintian --display-info --pedantic "$deb" || fail "lintian found errors"
fi
