# Shared by bench/*/run, sourced: the fixtures, and one job timed against `cat` of the same
# input bytes (the floor) and sox doing the same job (the peer), with the peak memory of each.
# BENCH_MINUTES (60), BENCH_RUNS (5), TMPDIR (/tmp) and BEATLOOM_CLI (the default build's)
# change what is measured.

set -euo pipefail
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=${BENCH_MINUTES:-60}
runs=${BENCH_RUNS:-5}
cli=${BEATLOOM_CLI:-}

# Builds the command line if none was given and moves into a new folder, removed at the end.
bench_start() {
  local tool
  for tool in hyperfine sox /usr/bin/time awk cmp; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is not installed" >&2; exit 1; }
  done
  if [ -z "$cli" ]; then
    "$bench_root/scripts/build" default >/dev/null
    cli=$bench_root/build/default/src/beatloom-cli
  fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/beatloom-bench.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  echo "$minutes minutes of 44100 Hz 16-bit sound in $work, $runs runs a command (median)"
}

# stereo.wav: a tone on each channel; one minute made, then repeated.
make_stereo() {
  sox -D -n -r 44100 -b 16 -c 2 minute.wav synth 60 sine 440 sine 661 gain -3
  sox -D minute.wav stereo.wav repeat $((minutes - 1))
  rm minute.wav
}

# mono.wav: the left channel of stereo.wav.
make_mono() { sox -D stereo.wav mono.wav remix 1; }

# Seconds (median) of the named command in the last job's timings.
median_of() { awk -F, -v name="$1" '$1 == name { print $4 }' timings.csv; }

# Peak resident memory in MiB of one run of a shell command line.
peak_mib() {
  rm -f out.wav && sync
  /usr/bin/time -f %M -o rss.txt sh -c "$1"
  awk '{ printf "%.1f", $1 / 1024 }' rss.txt
}

# job NAME TARGET OURS FLOOR PEER [WRITTEN]: command lines that each write out.wav, timed with
# out.wav removed and the disk synced before every run, so that no run pays for another's
# writeback. Our output must be byte for byte the peer's. TARGET is the ratio to the floor;
# WRITTEN, a cat of as many bytes as our output holds, is shown beside it where the two differ.
job() {
  local name=$1 target=$2 ours=$3 floor=$4 peer=$5 written=${6:-}
  hyperfine --style none --warmup 1 --runs "$runs" --prepare 'rm -f out.wav; sync' \
    --export-csv timings.csv -n beatloom "$ours" -n cat "$floor" -n sox "$peer" \
    ${written:+-n written "$written"} >/dev/null
  local ours_s floor_s peer_s written_s ours_mib floor_mib peer_mib
  ours_s=$(median_of beatloom) floor_s=$(median_of cat) peer_s=$(median_of sox)
  written_s=$(median_of written)
  ours_mib=$(peak_mib "$ours") && mv out.wav beatloom.wav
  floor_mib=$(peak_mib "$floor")
  peer_mib=$(peak_mib "$peer")
  cmp -s beatloom.wav out.wav || { echo "bench: $name: the output differs from sox's" >&2; exit 1; }
  rm -f beatloom.wav out.wav
  awk -v name="$name" -v target="$target" -v o="$ours_s" -v f="$floor_s" -v p="$peer_s" \
      -v w="$written_s" -v om="$ours_mib" -v fm="$floor_mib" -v pm="$peer_mib" 'BEGIN {
    toFloor = o / f; soxSlower = p / o
    printf "%s: beatloom %.3f s, cat %.3f s, sox %.3f s\n", name, o, f, p
    printf "  %.2fx the floor (target %.1fx: %s), sox %.1fx slower (target 4x: %s)\n",
      toFloor, target, (toFloor <= target ? "met" : "MISSED"), soxSlower, (soxSlower >= 4 ? "met" : "MISSED")
    if (w != "") printf "  cat of as many bytes as beatloom writes: %.3f s, beatloom %.2fx that\n", w, o / w
    printf "  peak memory: beatloom %s MiB (target under 16: %s), cat %s MiB, sox %s MiB\n",
      om, (om < 16 ? "met" : "MISSED"), fm, pm
  }'
}
