#!/usr/bin/env bash
# Installs the Debian packages PelMor needs to build, test and run, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libarchive-dev libexpat1-dev 7zip poppler-utils
  arj jlha-utils zip gcab zstd
  qt6-base-dev qt6-svg-dev qt6-translations-l10n
  fonts-ipaexfont-gothic xvfb xauth
  xdg-utils file shared-mime-info
  clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
