#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each one
# briefly (FUZZ_SECONDS, default 30). A crash fails the run and leaves its input in
# build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${FUZZ_BUILD:-build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-30}"
cmake -S . -B "$BUILD" -G Ninja -DZADU_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >/dev/null
cmake --build "$BUILD" -j"${FUZZ_JOBS:-$(nproc)}" --target fuzz_template fuzz_printercommands fuzz_escposstatus fuzz_callerid fuzz_hotellock fuzz_piccanswer
mkdir -p "$BUILD/crashes" "$BUILD/corpus/template" "$BUILD/corpus/printercommands" "$BUILD/corpus/escposstatus" "$BUILD/corpus/callerid" "$BUILD/corpus/hotellock" "$BUILD/corpus/piccanswer"
cp -n templates/* "$BUILD/corpus/template/" 2>/dev/null || true
printf '<027015>ABC' > "$BUILD/corpus/printercommands/seed1"
printf 'x < y <0A> <027 064>' > "$BUILD/corpus/printercommands/seed2"
printf '\x12\x12\x12' > "$BUILD/corpus/escposstatus/ready"
printf '\x1a\x32\x72' > "$BUILD/corpus/escposstatus/paperend"
printf '\x05RING\r\nDATE = 0102\r\nTIME = 1430\r\nNMBR = 05321234567\r\nNAME = A\r\n\r\n' > "$BUILD/corpus/callerid/call"
printf '\x04\xa1\xb2\xc3\x90\x00' > "$BUILD/corpus/piccanswer/uid"
for t in template printercommands escposstatus callerid hotellock piccanswer; do
  echo "== fuzz_$t for ${SECONDS_EACH}s"
  ASAN_OPTIONS=detect_leaks=0 "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len=4096 \
    -artifact_prefix="$BUILD/crashes/$t-" -print_final_stats=1 "$BUILD/corpus/$t"
done
