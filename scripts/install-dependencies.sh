#!/usr/bin/env bash
# Installs, with apt, the Debian 12 packages the project needs; a package
# already present is not installed again.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl-dev qt6-translations-l10n
    firebird-dev libfbclient2 firebird3.0-server firebird3.0-utils
    libgtest-dev
    fonts-wine xvfb xauth x11-utils imagemagick
    python3
    dpkg-dev lintian desktop-file-utils appstream
)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "install-dependencies: missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -q --no-install-recommends "${missing[@]}"
exit 0
