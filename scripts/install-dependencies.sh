#!/usr/bin/env bash
# Installs, with apt, the Debian 12 packages the project needs; a package
# already present is not installed again.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl-dev qt6-translations-l10n
    firebird-dev libfbclient2 firebird3.0-server firebird3.0-utils
    libgtest-dev
    fonts-wine xvfb xauth x11-utils imagemagick openbox
    dbus at-spi2-core gir1.2-atspi-2.0 python3-gi
    python3
    dpkg-dev lintian devscripts desktop-file-utils appstream
    clang-format clang-tidy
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
    echo "install-dependencies: missing packages: ${missing[*]}" >&2
    echo "install them once as root: sudo scripts/install-dependencies.sh" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The server package would start a system-wide Firebird on port 3050 and keep
# it running; the project only ever uses servers of its own (scripts/
# sandbox-server.sh). Services are kept from starting while apt installs,
# and that one is disabled afterwards.
server_installed=0
for p in "${missing[@]}"; do [[ $p == firebird3.0-server ]] && server_installed=1; done
policy=/usr/sbin/policy-rc.d
own_policy=0
if ((server_installed)) && [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' >"$policy"
    chmod 755 "$policy"
    own_policy=1
fi
restore_policy() { if ((own_policy)); then rm -f "$policy"; fi; }
trap restore_policy EXIT
apt-get update -qq
apt-get install -y -q --no-install-recommends "${missing[@]}"
if ((server_installed)); then
    if [[ -d /run/systemd/system ]]; then
        systemctl disable --now firebird3.0.service >/dev/null 2>&1 || true
    else
        service firebird3.0 stop >/dev/null 2>&1 || true
        update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
    fi
    echo "The system-wide Firebird service (firebird3.0) is stopped and disabled: the project runs servers of its own."
fi
exit 0
