#!/usr/bin/env bash
# The layer check (tests/layers.sh) on a small tree of its own: the tree
# passes as made, and each include that breaks a layer fails it and is named.
set -uo pipefail
script="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# One file per layer, each including what its layer may.
make_tree() {
  rm -rf "$work/top"
  mkdir -p "$work/top"/{framework/qt,color,app,picker,tools,program}
  cd "$work/top" || exit 1
  echo '#pragma once' >framework/Window.h
  printf '#include "Window.h"\n' >framework/TestBackend.h
  printf '#include "Window.h"\n#include <QWidget>\n' >framework/qt/QtBackend.h
  printf '#include "framework/Window.h"\n' >color/ColorNames.h
  printf '#include "Window.h"\n#include "framework/Window.h"\n' >app/App.cpp
  echo '#pragma once' >tools/ScaleHandoff.h
  printf '#include "app/App.h"\n#include "color/ColorNames.h"\n#include "tools/ScaleHandoff.h"\n' >picker/Main.h
  echo '#pragma once' >app/App.h
  printf '#include "ScaleHandoff.h"\n#include "Window.h"\n' >tools/screencapture.cpp
  printf '#include "framework/qt/QtBackend.h"\n#include "picker/Main.h"\n' >program/main.cpp
  cd - >/dev/null || exit 1
}

make_tree
out=$(sh "$script" "$work/top") || fail "the tree as made fails: $out"

# file, the line added to it
cases=(
  'app/App.cpp|#include "framework/qt/QtBackend.h"'
  'app/App.cpp|#include "picker/Main.h"'
  'app/App.cpp|#include "TestBackend.h"'
  'app/App.cpp|#include <QString>'
  'picker/Main.h|#include "framework/qt/QtBackend.h"'
  'framework/Window.h|#include "TestBackend.h"'
  'framework/Window.h|#include "qt/QtBackend.h"'
  'framework/qt/QtBackend.h|#include "framework/TestBackend.h"'
  'framework/TestBackend.h|#include "qt/QtBackend.h"'
  'color/ColorNames.h|#include "app/App.h"'
  'program/main.cpp|#include "framework/TestBackend.h"'
)
for c in "${cases[@]}"; do
  file=${c%%|*}
  line=${c#*|}
  make_tree
  echo "$line" >>"$work/top/$file"
  if out=$(sh "$script" "$work/top"); then
    fail "$file with $line passes"
  elif [[ "$out" != *"$file"* ]]; then
    fail "$file with $line: the report does not name the file: $out"
  fi
done
exit $((failures > 0))
