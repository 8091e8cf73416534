#!/bin/sh
# A private CUPS server for the printing tests, in its own folder, with one
# queue whose device is a small backend that copies each job to a file.
#   private-cupsd.sh start DIR   -> prints the server's socket path
#   private-cupsd.sh stop DIR
# As root the server runs its jobs as lp (cupsd refuses to run them as root).
set -eu
cmd=$1
dir=$2

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}

if [ "$cmd" = stop ]; then stop; exit 0; fi
[ "$cmd" = start ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -x "$cupsd" ] || { echo "cupsd not installed" >&2; exit 77; }
cupslib=/usr/lib/cups

mkdir -p "$dir"
chmod 755 "$dir"
mkdir -p "$dir/conf" "$dir/bin/backend" "$dir/spool" "$dir/tmp" "$dir/state" "$dir/cache" "$dir/log" "$dir/out"
chmod 1777 "$dir/out"
chmod 755 "$dir/conf" "$dir/bin" "$dir/bin/backend"
for f in "$cupslib"/*; do
  name=$(basename "$f")
  [ "$name" = backend ] || ln -s "$f" "$dir/bin/$name"
done
cat > "$dir/bin/backend/capture" <<'SH'
#!/bin/sh
# capture:PATH - writes job N to PATH.N, its copies and options beside it.
if [ $# -eq 0 ]; then echo 'file capture "Unknown" "Capture to a file"'; exit 0; fi
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6" > "$out.$1.part"; else cat > "$out.$1.part"; fi
echo "$4" > "$out.$1.copies"
echo "$5" > "$out.$1.options"
mv "$out.$1.part" "$out.$1"
exit 0
SH
chmod 755 "$dir/bin/backend/capture"

sock="$dir/cups.sock"
{
  echo "Listen $sock"
  echo "LogLevel warn"
  echo "Browsing No"
  echo "DefaultAuthType None"
  echo "WebInterface No"
  echo "<Location />"
  echo "  Order allow,deny"
  echo "  Allow all"
  echo "</Location>"
  echo "<Policy default>"
  echo "  <Limit All>"
  echo "    Order deny,allow"
  echo "  </Limit>"
  echo "</Policy>"
} > "$dir/conf/cupsd.conf"
{
  if [ "$(id -u)" = 0 ]; then echo "User lp"; echo "Group lp"; fi
  echo "ServerRoot $dir/conf"
  echo "ServerBin $dir/bin"
  echo "DataDir /usr/share/cups"
  echo "RequestRoot $dir/spool"
  echo "TempDir $dir/tmp"
  echo "StateDir $dir/state"
  echo "CacheDir $dir/cache"
  echo "ErrorLog $dir/log/error_log"
  echo "AccessLog $dir/log/access_log"
  echo "PageLog $dir/log/page_log"
} > "$dir/conf/cups-files.conf"

"$cupsd" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" > "$dir/log/stdout" 2>&1 &
echo $! > "$dir/cupsd.pid"
i=0
until lpstat -h "$sock" -r >/dev/null 2>&1; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
    cat "$dir/log/stdout" "$dir/log/error_log" >&2 2>/dev/null || true
    stop
    exit 1
  fi
  sleep 0.1
done
# A scheduler that answers may still refuse administration for a moment
# (seen on a loaded machine): try the queue set-up again before giving up.
add_queue() {
  lpadmin -h "$sock" -p korva-teste -E -v "capture:$dir/out/job" -m raw >/dev/null 2>&1 ||
    lpadmin -h "$sock" -p korva-teste -E -v "capture:$dir/out/job" >/dev/null 2>&1 || return 1
  lpadmin -h "$sock" -d korva-teste >/dev/null 2>&1
}
i=0
until add_queue; do
  i=$((i + 1))
  if [ $i -gt 50 ]; then
    add_queue || { cat "$dir/log/error_log" >&2 2>/dev/null || true; stop; exit 1; }
  fi
  sleep 0.2
done
echo "$sock"
