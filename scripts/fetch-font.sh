#!/usr/bin/env bash
# Fetches the editor's font, Poppins Medium (weight 500), from the npm package @expo-google-fonts/poppins
# into .deps/fonts/ as "Poppins-Medium.ttf", with the package's SIL Open Font License text beside it as
# "OFL.txt". Does nothing when both files are already there. The build works without them; the editor's
# resource table then simply has no font.
# Usage: scripts/fetch-font.sh            (from anywhere; needs npm and the npm registry)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest="$root/.deps/fonts"
font="$dest/Poppins-Medium.ttf"
licence="$dest/OFL.txt"

# The package version is pinned so that every machine embeds the same font file.
package="@expo-google-fonts/poppins@0.4.1"
member_font="package/500Medium/Poppins_500Medium.ttf"
member_licence="package/LICENSE_FONT"

if [ -s "$font" ] && [ -s "$licence" ]; then
  exit 0
fi

command -v npm >/dev/null || { echo "fetch-font.sh: npm is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$package" >/dev/null)
tarball=$(ls "$work"/*.tgz)
tar -xzf "$tarball" -C "$work" "$member_font" "$member_licence"

grep -q "SIL Open Font License" "$work/$member_licence" \
  || { echo "fetch-font.sh: $member_licence in $package is not the SIL Open Font License" >&2; exit 1; }

mkdir -p "$dest"
# Each file is moved into place whole, so an interrupted run never leaves a truncated font behind.
cp "$work/$member_licence" "$licence.tmp" && mv "$licence.tmp" "$licence"
cp "$work/$member_font" "$font.tmp" && mv "$font.tmp" "$font"
echo "fetch-font.sh: $font ($(stat -c %s "$font") bytes) and $licence"
