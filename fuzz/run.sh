#!/bin/sh
# Builds the save-loader fuzzer with clang (libFuzzer, address and undefined-behaviour sanitizers)
# and runs it for a while on the seed corpus. Needs clang and its runtime (Debian: clang,
# libclang-rt-dev). Works from a clean clone; the build goes to $FUZZ_BUILD (build-fuzz).
#
#   sh fuzz/run.sh            # build, then fuzz for FUZZ_SECONDS (20)
#   FUZZ_LIBS=build-asan sh fuzz/run.sh   # link the libraries of make test's clang sanitized build
#   FUZZ_SECONDS=600 sh fuzz/run.sh
#
# New inputs go to a scratch corpus inside the build folder, so the checked-in seeds stay as they
# are; a crash leaves its input in the build folder and fails the script.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
jobs=$(nproc 2>/dev/null || echo 2)
CXX=${FUZZ_CXX:-clang++}
CC=${FUZZ_CC:-clang}

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
# lld, where installed, links the whole-archive fuzzer several times faster than ld.bfd.
link=""
if command -v ld.lld >/dev/null 2>&1; then link="-fuse-ld=lld"; fi

# The engine and game libraries, the save loader's among them instrumented for coverage (without
# libFuzzer's main). With FUZZ_LIBS=DIR they come from a build that already made them that way
# (make test's sanitized build); otherwise they are built here.
libs=${FUZZ_LIBS:-}
if [ -z "$libs" ]; then
  libs=$build
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_CXX_FLAGS="-g -O1" \
    -DPAWBOLT_SANITIZE=ON -DPAWBOLT_FUZZ_HOOKS=ON -DPAWBOLT_TESTS=OFF -DPAWBOLT_BENCH=OFF >/dev/null
  cmake --build "$build" --target pawbolt_game -j "$jobs"
fi
mkdir -p "$build"

# Each engine module is its own library; the windowed host's is not needed here.
archives=$(ls "$libs"/libpawbolt_*.a | grep -v '/libpawbolt_host_sdl\.a$')

# nlohmann-json and GLM are header-only: their include folders are the system ones. GLM's
# definitions are those of the sanitized build (CMakeLists.txt).
"$CXX" -std=c++20 $flags $link -fsanitize=fuzzer \
  -I"$root" -DGLM_FORCE_XYZW_ONLY -DGLM_ENABLE_EXPERIMENTAL -DGLM_FORCE_INLINE \
  -DPAWBOLT_ASSETS_DIR="\"$root/assets\"" \
  "$root/fuzz/save_loader_fuzz.cpp" \
  -Wl,--whole-archive $archives -Wl,--no-whole-archive \
  -o "$build/save_loader_fuzz"

scratch="$build/corpus"
mkdir -p "$scratch"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$build/save_loader_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -dict="$root/fuzz/save.dict" -artifact_prefix="$build/" -print_final_stats=1 \
  "$scratch" "$root/fuzz/corpus"
