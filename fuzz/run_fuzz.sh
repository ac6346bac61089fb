#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time; any crash, hang, leak or sanitizer report fails.
set -euo pipefail
bin="$1"; seconds="$2"; seeds="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
[ -d "$seeds" ] && cp -r "$seeds"/. "$work/corpus/" 2>/dev/null || true
cd "$work"
"$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
       -print_final_stats=1 "$work/corpus"
