#!/usr/bin/env bash
# The zip as a Windows user unpacks it: orvel.exe, LICENSE.txt and README.txt at its top and nothing
# else, the program as built, the texts in Windows' line ends, every file dated by the sources and
# nothing of the machine that made it kept beside them.
# Usage: zip_contents.sh ZIP PROGRAM LICENSE VERSION SOURCE_DATE_EPOCH
set -euo pipefail

readonly zip=$1 program=$2 licence=$3 version=$4 epoch=$5
faults=()

names=$(unzip -Z1 "$zip" | tr '\n' ' ')
[[ $names == 'orvel.exe LICENSE.txt README.txt ' ]] ||
    faults+=("it holds '$names', not orvel.exe, LICENSE.txt and README.txt in that order")

unzip -p "$zip" orvel.exe | cmp -s - "$program" || faults+=("orvel.exe is not the program built")
unzip -p "$zip" LICENSE.txt | cmp -s - <(sed 's/$/\r/' "$licence") ||
    faults+=("LICENSE.txt is not LICENSE with Windows' line ends")
readme=$(unzip -p "$zip" README.txt)
[[ $(grep -c $'\r$' <<<"$readme") == $(wc -l <<<"$readme") ]] ||
    faults+=("README.txt has lines that do not end in Windows' line end")
[[ $(head -n 1 <<<"$readme") == "Orvel $version for Windows (64-bit)"$'\r' ]] ||
    faults+=("README.txt does not begin with the version: $(head -n 1 <<<"$readme")")

# A zip keeps times in two-second steps, as local times; here they are UTC's, the odd second
# rounded up.
expected_time=$(TZ=UTC0 date -d "@$(((epoch + 1) / 2 * 2))" +%Y%m%d.%H%M%S)
times=$(zipinfo -T -l "$zip" | awk '$1 ~ /^-/ {print $8}' | sort -u | tr '\n' ' ')
[[ $times == "$expected_time " ]] ||
    faults+=("its files carry the times '$times', not the sources' $expected_time")
extra=$(zipinfo -v "$zip" | grep 'length of extra field' | grep -vc ': *0 bytes' || true)
((extra == 0)) || faults+=("$extra of its files carry extra fields")

if ((${#faults[@]} > 0)); then
    echo "${zip##*/} is wrong:" >&2
    printf '  %s\n' "${faults[@]}" >&2
    exit 1
fi
echo "${zip##*/}: $names; dated $expected_time, no extra fields"
