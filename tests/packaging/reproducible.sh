#!/usr/bin/env bash
# Compares two files built from the same commit in different folders at different times; they must
# be the same to the byte.
# Usage: reproducible.sh FIRST SECOND
set -euo pipefail

if ! cmp "$1" "$2"; then
    echo "two builds of one commit differ: $1 and $2" >&2
    exit 1
fi
echo "the same bytes: ${1##*/}, $(stat -c %s "$1") bytes"
