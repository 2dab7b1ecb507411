#!/usr/bin/env bash
# Paints the program's icon at the sizes Explorer shows and joins them into
# src/app/kestrix.ico, which the Windows programs carry as their resource.
# Run it again after changing the icon's picture in src/app/icons.cc.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset ci >/dev/null
cmake --build --preset ci --target kx_icon_writer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen build/ci/bin/kx_icon_writer "$work"
convert "$work"/icon-*.png src/app/kestrix.ico
echo "wrote src/app/kestrix.ico"
