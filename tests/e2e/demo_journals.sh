#!/usr/bin/env bash
# The demo application driven by journals, headless: each demo/NAME.jrn is played through yorvrun
# and the surface it leaves must match demo/NAME.png pixel for pixel. UPDATE=1 writes the PNGs
# instead (look at them before committing).
#   demo_journals.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 src=$2
here=$src/tests/e2e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/yorvpack" create --compile "$work/demo.bdb" "$src/examples/demo" > /dev/null || exit 1
status=0
for jrn in "$here"/demo/*.jrn; do
  name=$(basename "$jrn" .jrn)
  rm -rf "$work/root"
  if ! "$build/yorvrun" --headless --root "$work/root" --play "$jrn" --screenshot "$work/$name.png" \
       "$work/demo.bdb" > "$work/$name.log" 2>&1; then
    echo "$name: yorvrun failed"; cat "$work/$name.log"; status=1; continue
  fi
  if [ "${UPDATE:-}" = 1 ]; then
    cp "$work/$name.png" "$here/demo/$name.png" && echo "$name: written"
  elif ! python3 "$here/png_pixels.py" "$work/$name.png" "$here/demo/$name.png"; then
    echo "$name: the screen differs from demo/$name.png"; status=1
  fi
done
exit $status
