#!/bin/bash
# Sets up, builds and runs the program on the sample project in examples/.
set -e
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DPELLOM_SANITIZE=OFF -DPELLOM_FUZZ=OFF >/dev/null
cmake --build build -j"$(nproc)" --target pellom
./build/pellom -xml -pdf -html examples/sample.opt
ls -l examples/sample.* 2>/dev/null || true
