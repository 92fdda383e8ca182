#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and this machine lacks;
# installs nothing when everything is there.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev libgl-dev libxlsxwriter-dev nlohmann-json3-dev
    fonts-crosextra-carlito fonts-dejavu-core qt6-translations-l10n
    poppler-utils python3 python3-openpyxl
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Kuruluyor: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
