#!/usr/bin/env bash
# Renders the application icon's PNGs and the Windows .ico from ui/icons/orvel.svg. The results are
# committed, so that building needs none of these tools: run this after every change to the SVG.
# Needs the Debian packages librsvg2-bin (rsvg-convert), imagemagick (convert) and icoutils (icotool).
set -euo pipefail
cd "$(dirname "$0")/../ui/icons"

for tool in rsvg-convert convert icotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "make-icons.sh: $tool not found; install librsvg2-bin, imagemagick and icoutils" >&2
        exit 1
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

true_colour=()
palette=()
for size in 16 24 32 48; do
    rsvg-convert --width="$size" --height="$size" --output="$scratch/$size.png" orvel.svg
    # -strip drops the time stamps ImageMagick writes, so an unchanged SVG gives unchanged files.
    convert "$scratch/$size.png" -strip PNG32:"orvel-$size.png"
    # A palette image can only be fully opaque or fully clear per pixel, like the classic icon's
    # mask: cut the soft edge at half, and keep one of the 256 entries for the clear colour.
    convert "$scratch/$size.png" -strip -channel A -threshold 50% +channel +dither -colors 255 \
        PNG8:"orvel-$size-8bit.png"
    # icotool picks the depth from the colours an image uses; -b keeps the true-colour images at
    # 32 bits even where the small ones use fewer than 256 colours.
    true_colour+=(-b 32 "orvel-$size.png")
    palette+=(-b 8 "orvel-$size-8bit.png")
done

icotool --create --output=orvel.ico "${true_colour[@]}" "${palette[@]}"
icotool --list orvel.ico
