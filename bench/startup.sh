#!/usr/bin/env bash
# Start-up beside a minimal Qt program: runs, alternately and RUNS times each (default 9), the
# minimal window painting one line of Hebrew in the reader's font, the reader on its built-in
# volume, and the reader on a generated volume of 6,000 pages, all on one virtual display.
# Prints the median time from starting the process to its first painted frame, the ratios
# (budget: the reader within 1.3x of the minimal program; the big volume within 10% of the
# built-in one), and the resident memory of each just after its first frame.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
runs=${2:-9}
reader=$build/orvanel minimal=$build/bench_minimal_window big=$build/book/pages-6000.orv
for f in "$reader" "$minimal" "$big"; do
    [[ -e $f ]] || { echo "missing $f: build the release tree first" >&2; exit 2; }
done
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display") ORVANEL_TRACE_STARTUP=1 ORVANEL_REGISTRY=$work/registry.reg
unset QT_QPA_PLATFORM

# One start: prints the microseconds from launch to the first frame, and the resident KB then.
start_once() {
    local trace=$work/trace pid t0 painted rss
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"FontName"="David CLM"\n' >"$ORVANEL_REGISTRY"
    : >"$trace"
    t0=$(date +%s%N)
    "$@" 2>"$trace" &
    pid=$!
    for _ in $(seq 2000); do grep -q 'painted' "$trace" && break; sleep 0.005; done
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    painted=$(grep -o 'at [0-9]* ns' "$trace" | head -n 1 | tr -dc 0-9)
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [[ -n $painted ]] || { echo "no first frame from $1" >&2; exit 1; }
    echo "$(((painted - t0) / 1000)) $rss"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

kinds=(minimal default big)
for kind in "${kinds[@]}"; do : >"$work/$kind.times"; : >"$work/$kind.rss"; done
start_once "$minimal" >/dev/null  # warms the font and file caches for all alike
for run in $(seq "$runs"); do
    for kind in "${kinds[@]}"; do
        case $kind in
            minimal) result=$(start_once "$minimal") ;;
            default) result=$(start_once "$reader") ;;
            big) result=$(start_once "$reader" --book "$big") ;;
        esac
        echo "${result% *}" >>"$work/$kind.times"
        echo "${result#* }" >>"$work/$kind.rss"
    done
done
for kind in "${kinds[@]}"; do
    declare "t_$kind=$(median <"$work/$kind.times")" "m_$kind=$(median <"$work/$kind.rss")"
done
echo "median of $runs starts, alternating, to the first painted frame:"
printf '  %-34s %8d us  %7d KB resident\n' "minimal Qt window (one Hebrew line)" "$t_minimal" "$m_minimal"
printf '  %-34s %8d us  %7d KB resident\n' "reader, built-in volume" "$t_default" "$m_default"
printf '  %-34s %8d us  %7d KB resident\n' "reader, 6,000-page volume" "$t_big" "$m_big"
awk -v m="$t_minimal" -v d="$t_default" -v b="$t_big" 'BEGIN {
    printf "reader / minimal: %.2fx (budget 1.3x)\n", d / m
    printf "6,000 pages / built-in: %.2fx (budget 1.10x)\n", b / d
}'
