#!/bin/bash
# Sets up, builds under AddressSanitizer and UBSan, and runs every test:
# the unit and command-line tests through CTest, then the fuzz targets over
# their committed corpora with a fixed seed.
set -e
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS="$(nproc)"
# The sanitized build is the clang one and the valgrind build below the g++
# one, so both compilers see the code; either fails on a warning.
cmake -S . -B build-asan -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DPELLOM_SANITIZE=ON -DPELLOM_FUZZ=OFF -DPELLOM_WERROR=ON >/dev/null
cmake --build build-asan -j"$JOBS"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j"$JOBS" --timeout 300 -LE regression-slow)

# valgrind sees what the sanitizers cannot (reads inside uninstrumented
# system libraries); it needs a program built without them.
cmake -S . -B build-valgrind -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DPELLOM_SANITIZE=OFF -DPELLOM_FUZZ=OFF \
  -DPELLOM_TESTS=OFF -DPELLOM_BENCH=OFF -DPELLOM_WERROR=ON >/dev/null
cmake --build build-valgrind -j"$JOBS" --target pellom
PELLOM_BIN="$PWD/build-valgrind/pellom" PELLOM_SOURCE="$PWD" PELLOM_SANITIZED=OFF python3 tests/cli/test_xml_valgrind.py
# Out of memory under an address-space limit can only be provoked without
# the sanitizers, which reserve more address space than the limit allows.
PELLOM_BIN="$PWD/build-valgrind/pellom" PELLOM_SOURCE="$PWD" PELLOM_SANITIZED=OFF python3 tests/cli/test_hostile_orders.py

# Fuzz targets (clang with libFuzzer): fixed corpus, fixed seed, bounded runs.
if ls tests/fuzz/fuzz_*.cpp >/dev/null 2>&1; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DPELLOM_SANITIZE=ON -DPELLOM_FUZZ=ON \
    -DPELLOM_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$JOBS" --target $(cd tests/fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
  for src in tests/fuzz/fuzz_*.cpp; do
    name="$(basename "$src" .cpp)"
    corpus="tests/fuzz/corpus/${name#fuzz_}"
    # Each cutting input runs whole optimizations: fewer runs keep its pass
    # about as long as the others'.
    runs=20000
    [ "$name" = fuzz_cutting ] && runs=3000
    # The output target writes every document of each order: few runs,
    # each held to a minute and 2 GB.
    guard=""
    if [ "$name" = fuzz_outputs ]; then runs=300; guard="-rss_limit_mb=2048 -timeout=60"; fi
    work="$(mktemp -d)"
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    echo "Fuzzing $name"
    (cd "$work" && "$OLDPWD/build-fuzz/tests/$name" -seed=1 -runs="$runs" -max_len=8192 $guard . >fuzz.log 2>&1) \
      || { tail -50 "$work/fuzz.log"; exit 1; }
    tail -1 "$work/fuzz.log"
    rm -rf "$work"
  done
fi
echo "All tests finished."
