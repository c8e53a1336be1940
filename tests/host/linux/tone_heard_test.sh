#!/usr/bin/env bash
# Plays an alert into the null sink of a desktop started by with-desktop.sh --sound, records the
# sink's monitor meanwhile, and checks that the recording holds a tone of the frequency and about
# the length asked for, and that the player said nothing on standard error.
# Usage: tone_heard_test.sh TONE_PROBE
set -euo pipefail

readonly probe=$1 hz=800 ms=200
readonly rate=48000 bytes_per_ms=96
readonly recording=$ORVEL_TEST_TMP/alert.raw
readonly complaints=$ORVEL_TEST_TMP/probe.stderr

fail() {
    echo "tone_heard_test.sh: $*" >&2
    exit 1
}

# Polls for at most two seconds.
eventually() {
    for _ in {1..200}; do
        "$@" && return 0
        sleep 0.01
    done
    return 1
}

recording_size() {
    stat -c %s "$recording"
}

# Without the small latency the recording comes out silent.
parec --latency-msec=20 --device="$ORVEL_TEST_SINK.monitor" --raw --format=s16le \
    --rate=$rate --channels=1 >"$recording" &
recorder=$!
trap 'kill "$recorder" 2>/dev/null || true' EXIT

# The monitor delivers silence as soon as the recorder is connected: that is when to play.
eventually test -s "$recording" || fail "the recorder never started"

"$probe" $hz $ms 2>"$complaints"
[[ ! -s $complaints ]] || fail "the player complained: $(<"$complaints")"

# The tone has been played when the probe returns; give the recorder a tenth of a second more of
# the monitor, so that the tone's end is in the file too.
played_up_to=$(recording_size)
readonly played_up_to
grown() { (($(recording_size) >= played_up_to + 100 * bytes_per_ms)); }
eventually grown || fail "the recording stopped growing"
kill "$recorder"
wait "$recorder" 2>/dev/null || true

# Leading and trailing silence cut off, what is left is the tone.
stats=$(sox -t raw -r $rate -e signed -b 16 -c 1 "$recording" -n \
    silence 1 0.002 1% reverse silence 1 0.002 1% reverse stat 2>&1)
length=$(awk -F: '/^Length \(seconds\)/ { gsub(/ /, "", $2); print $2 }' <<<"$stats")
frequency=$(awk -F: '/^Rough +frequency/ { gsub(/ /, "", $2); print $2 }' <<<"$stats")
[[ -n $length && -n $frequency ]] || fail "no tone in the recording: $stats"
echo "heard ${frequency} Hz for ${length} s"

awk -v f="$frequency" -v hz=$hz 'BEGIN { exit !(f > hz * 0.97 && f < hz * 1.03) }' ||
    fail "heard $frequency Hz instead of $hz Hz"
# The fades take a little off each end at the silence threshold.
awk -v l="$length" -v ms=$ms 'BEGIN { exit !(l > ms * 0.8 / 1000 && l < ms * 1.2 / 1000) }' ||
    fail "heard ${length} s instead of $ms ms"
