#!/usr/bin/env bash
# Builds every fuzz target (each folder fuzz/<name>/ makes the executable fuzz_<name>) with
# clang, ASan and UBSan into ./build-fuzz, then runs each for a bounded time, starting from
# the seeds in fuzz/<name>/corpus when there are any. Fails when any target finds a fault;
# the input that tripped it is kept in build-fuzz/findings/.
# FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}

cmake -S . -B build-fuzz -G Ninja -DNIMBREL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)"

mkdir -p build-fuzz/findings build-fuzz/logs
# The targets run side by side, each on a core of its own; each one's output is shown when
# all have ended.
names=()
pids=()
for dir in fuzz/*/; do
    name=$(basename "$dir")
    [ -f "$dir/CMakeLists.txt" ] || continue
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=()
    [ -d "$dir/corpus" ] && seeds=("$dir/corpus")
    echo "fuzzing $name for ${seconds} s"
    "build-fuzz/fuzz/$name/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -verbosity=0 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-" "$corpus" "${seeds[@]}" \
        >"build-fuzz/logs/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
done
failed=()
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed+=("${names[$i]}")
done
for name in "${names[@]}"; do
    echo "== $name"
    cat "build-fuzz/logs/$name.log"
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found a fault in: ${failed[*]} (inputs in build-fuzz/findings/)"
    exit 1
fi
echo "fuzzing found nothing"
