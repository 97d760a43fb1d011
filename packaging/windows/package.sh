#!/usr/bin/env bash
# The Windows installer and its zip, from a Windows build: the programs,
# the Qt and compiler DLLs they need and nothing else, the Firebird client
# built from Debian's source, the manual as a text page, an example of the
# settings. wixl (msitools) makes the MSI.
#   packaging/windows/package.sh BUILD_DIR PREFIX OUT_DIR
# PREFIX: what toolchain.sh built. Writes OUT_DIR/duplication-semaine-VERSION-x64.msi
# and OUT_DIR/duplication-semaine-VERSION-x64.zip, and prints the MSI's path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
prefix=$(cd "$2" && pwd)
out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
version=$(sed -n 's/^project(duplication-semaine VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
cp "$build/duplication-semaine.exe" "$build/duplication-semaine-password.exe" "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$prefix/qt/bin/$dll.dll" "$stage/"; done
cp "$prefix/qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$prefix/qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
# The toolkit's own French (its buttons, the calendar), Debian's, as on Linux.
cp /usr/share/qt6/translations/qtbase_fr.qm "$stage/translations/"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
cp "$prefix/firebird/bin/fbclient.dll" "$stage/"
# The manual as a page Notepad reads (UTF-8, Windows' line ends).
groff -k -mandoc -Tutf8 -P-cbou "$root/packaging/duplication-semaine.1" | sed 's/$/\r/' >"$stage/duplication-semaine.txt"
cp "$here/oltrixq7.conf.exemple" "$stage/"
{
    cat "$root/packaging/copyright"
    cat "$here/client-licence.txt"
} | sed 's/$/\r/' >"$stage/copyright.txt"
# The program's own icon, made by its build.
icon=$build/app/duplication-semaine.ico

(cd "$stage" && python3 -m zipfile -c "$out/duplication-semaine-$version-x64.zip" ./*)
msi=$out/duplication-semaine-$version-x64.msi
# wixl takes its files' names relative to where it runs.
cp "$icon" "$stage/duplication-semaine.ico"
(cd "$stage" && wixl -a x64 -D Version="$version" -D Stage=. -D Icon=duplication-semaine.ico -o "$msi" \
    "$here/duplication-semaine.wxs")
rm "$stage/duplication-semaine.ico"
echo "$msi"
