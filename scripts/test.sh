#!/usr/bin/env bash
# Installs what is missing, checks that the sources follow .clang-format,
# builds everything with warnings as errors and runs every test; then runs the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the tests of the threaded search, the
# document texts and their cache, the result store and pelmor-cli under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMOR_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMOR_WERROR=ON -DPELMOR_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The ThreadSanitizer build holds only the core, pelmor-cli and the tests
# of the threads (PELMOR_TSAN in tests/CMakeLists.txt). GCC 12's TSan cannot
# map its memory under the wider address randomisation of some newer
# kernels; where setarch may turn randomisation off, the tests run so.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMOR_WERROR=ON -DPELMOR_TSAN=ON
cmake --build build-tsan -j"$jobs"
fixed_layout=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  fixed_layout=(setarch "$(uname -m)" -R)
fi
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan-suppressions.txt" \
  "${fixed_layout[@]}" ctest --test-dir build-tsan --output-on-failure -j"$jobs"
