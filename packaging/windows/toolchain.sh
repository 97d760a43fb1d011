#!/usr/bin/env bash
# Makes what the Windows build needs, from Debian's own packages only: the
# MinGW-w64 cross compiler, Wine and msitools from the binary archive, and,
# from the source archive (apt-get source, a deb-src list of its own), Qt's
# qtbase and Firebird's client library built for x86_64-w64-mingw32. The
# result goes to a cache folder outside the clone and is reused while the
# sources and this script are unchanged.
#   packaging/windows/toolchain.sh           builds what is missing, prints the prefix
#   packaging/windows/toolchain.sh --cached  prints the prefix if it is built, else exits 3
#   DUPLICATION_WINDOWS_CACHE=DIR ...         another cache folder
# The prefix it prints (DIR/prefix-KEY) holds qt/ and firebird/; give it to
# CMake as DUPLICATION_WINDOWS_PREFIX (cmake --preset windows reads it from
# the environment). The first build takes about 40 CPU-minutes (4 minutes
# on 15 cores), nearly all of it Qt's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${DUPLICATION_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/duplication-semaine/windows}
started=$(date +%s)

# The sources, by name and version: apt checks them against the archive's
# signed lists.
qt_source=qt6-base=6.4.2+dfsg-10
firebird_source=firebird3.0=3.0.11.33637.ds4-2+deb12u1
tommath_source=libtommath=1.2.0-6+deb12u1

# Qt's settings. Debian's source lacks the Wintab header; Qt 6.4's Windows
# platform plugin needs OpenGL's headers (it loads OpenGL at run time).
qt_options=(-DCMAKE_BUILD_TYPE=Release -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF)

# What the result depends on: the sources' versions, Qt's settings, the
# client's build and the cross toolchain file. A change of any makes a new
# prefix.
key=$(cat "$here/firebird-client.sh" "$root/cmake/mingw-w64-x86_64.cmake" \
    <(printf '%s\n' "$qt_source" "$firebird_source" "$tommath_source" "${qt_options[@]}") | sha256sum | cut -c1-16)
prefix=$cache/prefix-$key
if [[ -f $prefix/done ]]; then
    echo "$prefix"
    exit 0
fi
[[ ${1:-} == --cached ]] && exit 3

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wixl libz-mingw-w64-dev libicu-dev
    firebird-dev firebird3.0-utils qt6-base-dev dpkg-dev cmake ninja-build xz-utils groff-base)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "toolchain.sh: missing packages: ${missing[*]} (install them once as root)" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$cache"
work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources" "$work/src"

# A deb-src list of its own, from the system's own archive entries: the
# system's apt settings stay as they are.
{
    for list in /etc/apt/sources.list.d/*.sources; do
        [[ -f $list ]] && sed -n 's/^Types: deb$/Types: deb-src/p; /^Types:/!p' "$list"
        echo
    done
} >"$work/apt/sources/deb-src.sources"
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/sources"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update -qq
(cd "$work/src" && apt-get "${apt_options[@]}" source "$qt_source" "$firebird_source" "$tommath_source" \
    >"$work/sources.log" 2>&1) || { tail -20 "$work/sources.log" >&2; exit 1; }

jobs=$(nproc)
toolchain=$root/cmake/mingw-w64-x86_64.cmake

echo "toolchain.sh: Qt's qtbase for x86_64-w64-mingw32..."
qt_src=$(ls -d "$work"/src/qt6-base-*/)
cmake -S "$qt_src" -B "$work/qt-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix/qt" "${qt_options[@]}" \
    >"$work/qt-configure.log" 2>&1 || { tail -40 "$work/qt-configure.log" >&2; exit 1; }
cmake --build "$work/qt-build" -j "$jobs" >"$work/qt-build.log" 2>&1 || { tail -40 "$work/qt-build.log" >&2; exit 1; }
cmake --install "$work/qt-build" >/dev/null

echo "toolchain.sh: Firebird's client library for x86_64-w64-mingw32..."
"$here/firebird-client.sh" "$(ls -d "$work"/src/firebird3.0-*/)" "$(ls -d "$work"/src/libtommath-*/)" \
    "$work/firebird-build" "$prefix/firebird" >"$work/firebird.log" 2>&1 || { tail -40 "$work/firebird.log" >&2; exit 1; }

touch "$prefix/done"
rm -rf "$work"
echo "toolchain.sh: made in $(($(date +%s) - started)) s" >&2
echo "$prefix"
