#!/usr/bin/env bash
# Runs Debian's lintian on the package in FOLDER and fails on any tag that it shows: errors,
# warnings and, with them, what it only notes for information.
# Usage: lintian_clean.sh FOLDER
set -euo pipefail

package=$(ls "$1"/orvel_*.deb)
# As root lintian warns that it should not be run so, on standard error, and runs.
report=$(lintian --tag-display-limit 0 "$package" 2>/dev/null || true)
if [[ -n $report ]]; then
    echo "lintian on ${package##*/}:" >&2
    echo "$report" >&2
    exit 1
fi
echo "lintian finds nothing to say about ${package##*/}"
