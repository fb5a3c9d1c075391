#!/usr/bin/env bash
# Installs, idempotently, the Debian packages the build, the tests and the benchmarks need.
# apt-get update runs only when something is missing.
set -euo pipefail
packages=(
  g++ clang cmake make pkg-config
  libgtest-dev libbenchmark-dev
  libfftw3-dev
  libsndfile1-dev libacl1-dev
  libcairo2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev libstb-dev
  xvfb xauth
  nodejs
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The editor's font comes from the npm registry; it is not committed.
bash "$(dirname "$0")/fetch-font.sh" || echo "setup.sh: the editor font could not be fetched; the editor will use its fallback" >&2
