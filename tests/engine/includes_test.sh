#!/bin/sh
# includes_test.sh DIR: fails when a source of the engine in DIR includes a
# project header from outside the engine (the platform, the record, the
# shell, the view, puzzle mode, ...), naming each such line.
dir=$1
[ -d "$dir" ] || { echo "no folder $dir"; exit 2; }
found=$(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir"/*.h "$dir"/*.cpp |
  grep -v '#[[:space:]]*include[[:space:]]*"engine/')
if [ -n "$found" ]; then
  echo "the engine includes from outside itself:"
  echo "$found"
  exit 1
fi
exit 0
