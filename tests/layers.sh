#!/bin/sh
# The libraries depend one way, as the README's layout table says: a source
# file includes from its own layer and the layers its row names only, and
# only framework/qt includes Qt. The Qt backend and the test backend are
# layers of their own inside framework/. Prints every include that breaks
# this.
# Usage: layers.sh SOURCE_TOP
top="$1"
status=0

# The layer a file (a path below the top) belongs to.
layer_of() {
  case "$1" in
    framework/qt/*) echo framework/qt ;;
    framework/TestBackend.* | framework/TestSupport.*) echo testing ;;
    tools/ScaleHandoff.h) echo tools/ScaleHandoff.h ;;
    */*) echo "${1%/*}" ;;
    *) echo "$1" ;;
  esac
}

# The layers a file of a layer may include from, besides its own.
uses() {
  case "$1" in
    framework) ;;
    framework/qt | testing | color | app) echo framework ;;
    tools) echo framework tools/ScaleHandoff.h ;;
    picker) echo framework color app tools/ScaleHandoff.h ;;
    program) echo framework framework/qt color app picker tools/ScaleHandoff.h ;;
    *) echo "?" ;;
  esac
}

# An include of a file in folder, as the compiler finds it: beside the file,
# from the top, or from framework/ (every library's include path holds it).
resolve() {
  folder="$1"
  name="$2"
  for candidate in "$folder/$name" "$name" "framework/$name"; do
    [ -e "$top/$candidate" ] && { echo "$candidate"; return; }
  done
  echo "$name"
}

report=$(
  for folder in framework framework/qt color app picker tools program; do
    for file in "$top/$folder"/*.cpp "$top/$folder"/*.h; do
      [ -e "$file" ] || continue
      own=$(layer_of "$folder/${file##*/}")
      allowed="$own $(uses "$own")"
      sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | while IFS= read -r name; do
        target=$(layer_of "$(resolve "$folder" "$name")")
        case " $allowed " in *" $target "*) ;; *) echo "$folder/${file##*/}: includes $name" ;; esac
      done
    done
  done
  for file in $(grep -rl '^#include <Q' "$top/framework" "$top/color" "$top/app" "$top/picker" "$top/tools" \
    "$top/program" 2>/dev/null); do
    case "$file" in "$top/framework/qt/"*) ;; *) echo "${file#"$top"/}: includes Qt" ;; esac
  done
)
if [ -n "$report" ]; then
  printf '%s\n' "$report"
  status=1
fi
exit $status
