#!/usr/bin/env bash
# Installs what building, playing and testing Morvith need on Debian 12.
# Quick when everything is already there.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins libgtest-dev
          libfreetype-dev libfontconfig-dev
          fonts-ipafont-gothic fonts-ipafont-mincho xvfb xauth
          help2man librsvg2-bin desktop-file-utils appstream dpkg-dev file
          libx11-dev libxext-dev libxdamage-dev libxtst-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
