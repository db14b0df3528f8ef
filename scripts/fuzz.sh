#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each one for SECONDS
# (default 30) from its committed corpus, all at once, as many at a time as there are cores.
# Fails when any target finds a crash, undefined behaviour, a leak, a timeout or a broken
# property. Each run keeps its findings and every target's log in a folder of its own,
# build/fuzz/findings/<UTC time>/ (build/fuzz/findings/latest names the last one), so that
# a later run never deletes an earlier finding; delete old runs by hand.
#   [FUZZ_JOBS=N] [FUZZ_OUT=DIR] scripts/fuzz.sh [SECONDS] [TARGET ...]
# FUZZ_OUT=DIR puts the run's folder at DIR instead (it must not exist yet).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true

cmake --preset fuzz >/dev/null
if [ -n "${FUZZ_JOBS:-}" ]; then
    cmake --build --preset fuzz -j "$FUZZ_JOBS"
else
    cmake --build --preset fuzz
fi

bin=build/fuzz/tests/fuzz
findings=build/fuzz/findings
out=${FUZZ_OUT:-$findings/$(date -u +%Y%m%dT%H%M%SZ)}
if [ -e "$out" ]; then
    echo "fuzz.sh: $out exists already; it is never overwritten" >&2
    exit 2
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for corpus in tests/fuzz/corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
fi

# Each target is one process (libFuzzer's own -jobs would start more per target); FUZZ_JOBS
# caps how many run at once on a shared machine.
cores=${FUZZ_JOBS:-$(nproc)}
mkdir -p "$out"
if [ -z "${FUZZ_OUT:-}" ]; then
    ln -sfn "$(basename "$out")" "$findings/latest"
fi
run() {
    local name=$1
    mkdir -p "$out/$name/new"
    # Inputs as long as the longest seed (a whole text table), and never below 4 KiB.
    local longest
    longest=$(find "tests/fuzz/corpus/$name" -type f -printf '%s\n' | sort -n | tail -1)
    local max_len=$((longest > 4096 ? longest : 4096))
    # New inputs go to the scratch folder; the committed corpus is only read. The game's
    # log lines (stderr) are dropped; libFuzzer's and the sanitizers' reports are kept.
    if "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=1024 -max_len="$max_len" -close_fd_mask=2 -print_final_stats=1 \
        -artifact_prefix="$out/$name/" "$out/$name/new" "tests/fuzz/corpus/$name" \
        >"$out/$name/log.txt" 2>&1; then
        echo "fuzz_$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
            "$out/$name/log.txt" | grep -o '[0-9]*$') runs, no finding"
    else
        echo "fuzz_$name: FINDING (log and input in $out/$name/)"
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$out/$name/log.txt" | head -20
        touch "$out/$name/failed"
    fi
}

for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do
        wait -n || true
    done
    run "$name" &
done
wait
if compgen -G "$out/*/failed" >/dev/null; then
    echo "fuzzing found faults"
    exit 1
fi
echo "fuzzing: ${#targets[@]} targets, ${seconds} s each, no finding"
