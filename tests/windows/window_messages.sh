#!/usr/bin/env bash
# The window's first contact under wine, started as Explorer starts it
# (wine start /unix): over the zip's own store it opens and writes
# Kestrix.ini beside itself; in a folder without a store it says where it
# looked. (A second copy's report, on closing, that its settings could not
# reach the file the first holds is covered by the window's own tests: sent
# here, the close often reached the wrong window.) Runs under a display
# (xvfb-run).
# Usage: window_messages.sh WINE_RUN APP_FOLDER NO_STORE_FOLDER [SHOT_FOLDER]
set -uo pipefail
run=$1 app=$2 bare=$3 shots=${4:-}
export WINEPREFIX=${WINEPREFIX:-${KESTRIX_WIN_DEPS:-/var/cache/kestrix-windows}/wineprefix}

fail() { echo "window_messages: $*" >&2; "$run" wineserver -k >/dev/null 2>&1; exit 1; }
# Waits up to a minute for count windows whose name matches pattern; prints their ids.
wait_windows() {
  local ids
  for _ in $(seq 1 120); do
    ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null)
    (($(grep -c . <<<"$ids") >= $2)) && { echo "$ids"; return 0; }
    sleep 0.5
  done
  return 1
}
shot() { [[ -n "$shots" ]] && sleep 1 && import -window root "$shots/$1.png"; }

# A real window manager, as a desktop has.
openbox >/dev/null 2>&1 &
sleep 1

"$run" start /unix "$bare/kestrix.exe"
wait_windows "找不到词库" 1 >/dev/null || fail "no message about the missing store"
shot missing-store
"$run" wineserver -k >/dev/null 2>&1

"$run" start /unix "$app/kestrix.exe"
wait_windows "Kestrix v" 1 >/dev/null || fail "the window did not open"
for _ in $(seq 1 40); do [[ -f "$app/Kestrix.ini" ]] && break; sleep 0.5; done
[[ -f "$app/Kestrix.ini" ]] || fail "the window did not write Kestrix.ini beside itself"
shot window
"$run" wineserver -k >/dev/null 2>&1
echo "window_messages: passed"
