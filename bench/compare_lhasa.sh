#!/bin/sh
# Expands one text with the help loader's decoder (hlxpack -d) and with
# lhasa (the same bit stream as an -lh1- entry of an LZH archive), checks
# that both give the text back, and counts the instructions of each run
# with callgrind; then the sizes against gzip -9.
#   sh tools/install-deps.sh bench      (lhasa, valgrind)
#   sh bench/compare_lhasa.sh [BUILD [TEXT [SIZE]]]
# TEXT (default: the shipped help) is repeated or cut to SIZE bytes (default
# 65535, the most a help file holds). The last line sets the shipped help's
# own sizes beside gzip -9, whatever TEXT is.
set -eu
shipped_help=$(dirname "$0")/../help/amorta.txt
build=${1:-build}
source=${2:-$shipped_help}
size=${3:-65535}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

: > "$work/text"
while [ "$(wc -c < "$work/text")" -lt "$size" ]; do cat "$source" >> "$work/text"; done
head -c "$size" "$work/text" > "$work/cut" && mv "$work/cut" "$work/text"

"$build/bench/lzh_archive" "$work/text" "$work/help.lzh" "$work/help.hlx"
lhasa t "$work/help.lzh" > /dev/null
lhasa pq "$work/help.lzh" | cmp - "$work/text"
"$build/hlxpack" -d "$work/help.hlx" | cmp - "$work/text"
echo "both expand the text: lhasa t and lhasa pq, hlxpack -d"

count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/cg" "$@" 2> "$work/log" > /dev/null
    sed -n 's/.*Collected : //p' "$work/log"
}
inclusive() {  # instructions of the named function and what it calls
    callgrind_annotate --inclusive=yes "$work/cg" 2> /dev/null | grep -m1 "$1" | awk '{print $1}'
}
lhasa_all=$(count lhasa pq "$work/help.lzh")
lhasa_dec=$(inclusive ':lha_decoder_read ')
hlx_all=$(count "$build/hlxpack" -d "$work/help.hlx")
hlx_dec=$(inclusive 'lzhuf::expand')
echo "instructions, whole run: lhasa pq $lhasa_all, hlxpack -d $hlx_all"
echo "instructions, decoding:  lha_decoder_read $lhasa_dec, lzhuf::expand $hlx_dec"

packed=$(( $(wc -c < "$work/help.hlx") ))
gz=$(gzip -9 -c "$work/text" | wc -c)
echo "$size bytes: hlx $packed bytes ($(( packed * 1000 / size )) per mille), gzip -9 $gz ($(( gz * 1000 / size )) per mille)"
shipped=$(( $(wc -c < "$shipped_help") ))
"$build/hlxpack" "$shipped_help" "$work/shipped.hlx"
echo "help/amorta.txt, $shipped bytes: hlx $(( $(wc -c < "$work/shipped.hlx") )), gzip -9 $(( $(gzip -9 -c "$shipped_help" | wc -c) ))"
