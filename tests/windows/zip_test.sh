#!/usr/bin/env bash
# End-to-end check of the Windows zip under wine, as a user gets it: unpacked
# into a folder whose name holds Chinese characters and a space, kestrix-cli.exe
# finds what the Linux kestrix-cli finds in the same store (packed on Linux),
# a store packed on Windows reads on Linux byte for byte, and kestrix.exe opens
# its window and writes its settings file beside itself.
# Usage: zip_test.sh ZIP LINUX_KESTRIX_CLI
set -euo pipefail
zip=$(realpath "$1")
linux_cli=$(realpath "$2")
run="$(cd "$(dirname "$0")/../../scripts/windows" && pwd)/wine-run"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home="$work/关键词 工具"
mkdir -p "$home"
(cd "$home" && unzip -q "$zip")
app=$(ls -d "$home"/kestrix-*-windows-x64)
fail() { echo "zip_test: $*" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
[[ -f "$app/kestrix-batch.exe" ]] || fail "kestrix-batch.exe is missing from the zip"
[[ -f "$app/translations/qtbase_zh_CN.qm" ]] || fail "Qt's Chinese texts are missing from the zip"

# As Explorer meets them: the windows open no console, every program has its
# icon and version information, and Chinese names unpack as Chinese on a
# Chinese Windows (the zip marks them UTF-8).
version=$(basename "$app" | sed 's/^kestrix-\([0-9.]*\)-windows-x64$/\1/')
python3 "$here/pe_check.py" "$app/kestrix.exe" gui "$version" "Kestrix 关键词查询"
python3 "$here/pe_check.py" "$app/kestrix-batch.exe" gui "$version" "Kestrix 批量挖词与词库管理"
python3 "$here/pe_check.py" "$app/kestrix-cli.exe" console "$version" "Kestrix 命令行关键词查询"
python3 - "$zip" <<'PY' || fail "an entry with a Chinese name is not marked UTF-8"
import sys, zipfile
bad = [i.filename for i in zipfile.ZipFile(sys.argv[1]).infolist()
       if not i.filename.isascii() and not i.flag_bits & 0x800]
sys.exit(f"not marked UTF-8: {bad[:5]}" if bad else 0)
PY
echo "zip_test: subsystems, resources and UTF-8 names as Explorer needs them"

# Without a store beside it, kestrix-cli says so in one line and prints nothing.
mkdir -p "$work/无词库"
cp "$app"/*.exe "$app"/*.dll "$work/无词库/"
cp -r "$app/platforms" "$app/styles" "$app/translations" "$work/无词库/"
if out=$("$run" "$work/无词库/kestrix-cli.exe" search --mode middle --count 男 2>"$work/err.txt"); then
  fail "kestrix-cli found no store and still succeeded"
fi
[[ -z "$out" && $(wc -l <"$work/err.txt") -eq 1 ]] && grep -q "no keyword store" "$work/err.txt" ||
  fail "kestrix-cli without a store: $(head -3 "$work/err.txt")"

# The same answers on both platforms, in UTF-8 on stdout.
for args in "search 阿迪" "search --mode middle --count 男式" "search --mode pinyin adds" \
            "search --mode regex --count 阿.*鞋$" "search --category store --mode right 旗舰店 --count" \
            "count --category store --letter N" "words --mode middle --top 20 男式"; do
  # shellcheck disable=SC2086
  win=$("$run" "$app/kestrix-cli.exe" $args | tr -d '\r')
  # shellcheck disable=SC2086
  lin=$("$linux_cli" ${args%% *} --data "$app" ${args#* })
  [[ "$win" == "$lin" ]] || fail "kestrix-cli $args: Windows and Linux differ"
  [[ -n "$win" ]] || fail "kestrix-cli $args: no output"
done
echo "zip_test: kestrix-cli.exe answers as on Linux"

# An export through a Chinese path equals the Linux export byte for byte.
"$run" "$app/kestrix-cli.exe" search --mode all --output "$home/全部 A.txt" >/dev/null
"$linux_cli" search --data "$app" --mode all --output "$work/linux-all.txt" >/dev/null
cmp -s "$home/全部 A.txt" "$work/linux-all.txt" || fail "the exports differ"

# A list of root words: the same counts, and the same split files with the
# same safe names (a reserved name, a slash, a space).
printf '\xEF\xBB\xBF男式\r\n鞋\r\nCON\r\na/b\r\n阿迪 鞋\r\n' > "$home/词根.txt"
win=$("$run" "$app/kestrix-cli.exe" search --mode middle --count --queries "$home/词根.txt" | tr -d '\r')
lin=$("$linux_cli" search --data "$app" --mode middle --count --queries "$home/词根.txt")
[[ "$win" == "$lin" && -n "$win" ]] || fail "kestrix-cli --queries: Windows and Linux differ"
"$run" "$app/kestrix-cli.exe" search --mode left --queries "$home/词根.txt" --split "$home/拆分 结果" >/dev/null
"$linux_cli" search --data "$app" --mode left --queries "$home/词根.txt" --split "$work/split" >/dev/null
diff -r "$home/拆分 结果" "$work/split" >/dev/null || fail "the split files differ"

# A store packed on Windows opens on Linux.
printf '阿迪达斯男鞋\n阿迪跑鞋\n巴黎世家\n' > "$work/words.txt"
"$run" "$app/kestrix-cli.exe" pack --output "$home/新 库" --category product "$work/words.txt" >/dev/null
[[ $("$linux_cli" search --data "$home/新 库" --mode all --count) == 3 ]] || fail "the Windows-packed store does not read on Linux"
echo "zip_test: exports and stores are the same on both platforms"

# The window opens, and its settings file appears beside the exe; without a
# store it says where it looked.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a bash "$here/window_messages.sh" "$run" "$app" "$work/无词库" "${KESTRIX_SHOT_DIR:-}" ||
    fail "the window's first-contact messages"
  echo "zip_test: kestrix.exe opened its window and said what a user must know"
fi
echo "zip_test: passed"
