#!/bin/sh
# One fixed libFuzzer session: a fresh working corpus, the seeds written by
# fuzz_corpus, a fixed number of runs from a fixed random seed.
#   fuzz_session.sh TARGET FOLDER RUNS CORPUS-WRITER READER [FLAG ...]
set -eu
target=$1 folder=$2 runs=$3 writer=$4 reader=$5
shift 5
rm -rf "$folder"
mkdir -p "$folder/corpus" "$folder/seeds"
"$writer" "$reader" "$folder/seeds"
exec "$target" -runs="$runs" -seed=1 "$@" "$folder/corpus" "$folder/seeds"
