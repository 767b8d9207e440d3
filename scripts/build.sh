#!/usr/bin/env bash
# Configures (first time) and builds into build/ with Ninja. With RUVAZUR_SANITIZE=1 the build
# has AddressSanitizer and UndefinedBehaviorSanitizer and goes into build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# Several work trees and both build modes compile the same sources: ccache keys them
# relative to the tree, so a second tree reuses the first one's objects.
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
fi
default=$root/build
if [ "${RUVAZUR_SANITIZE:-0}" = 1 ]; then
  options+=(-DRUVAZUR_SANITIZE=ON)
  default=$root/build-sanitize
fi
build=${RUVAZUR_BUILD_DIR:-$default}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)"
