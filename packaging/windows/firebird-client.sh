#!/usr/bin/env bash
# Builds Firebird's client library, fbclient.dll, for x86_64-w64-mingw32
# from Debian's source of Firebird 3.0: the files the source's own MSVC
# projects list for the client (common, remote, yvalve: the y-valve, the
# remote client, the Srp, Arc4, Legacy and Win_Sspi client plugins), its
# exports from the source's firebird.def. Firebird's CMake build is not kept
# up in 3.0, so this compiles them itself, with the source's own settings,
# not the project's. Called by toolchain.sh.
#   firebird-client.sh FIREBIRD_SOURCE TOMMATH_SOURCE BUILD_DIR PREFIX
# Writes PREFIX/bin/fbclient.dll, PREFIX/lib/libfbclient.dll.a and the
# client's headers in PREFIX/include (firebird/, ibase.h, iberror.h).
set -euo pipefail
src=$(cd "$1" && pwd)
tommath=$(cd "$2" && pwd)
build=$3
prefix=$4
host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix
mkdir -p "$build/obj" "$build/fix" "$build/gen/yvalve" "$prefix/bin" "$prefix/lib" "$prefix/include"
build=$(cd "$build" && pwd)
jobs=$(nproc)

# libtommath, linked in.
(cd "$build" && mkdir -p tommath && cd tommath && for c in "$tommath"/*.c; do
    echo "$c"
done | xargs -P "$jobs" -I{} sh -c "$cc -O2 -I'$tommath' -c '{}' -o \"\$(basename '{}' .c).o\"")
$host-ar rcs "$build/libtommath.a" "$build"/tommath/*.o

# What the source's Windows build generates first.
gen=$src/src/include/gen
# The interfaces' header, as cloop makes it from FirebirdInterface.idl:
# Debian's firebird-dev carries the one of this very version.
cp /usr/include/firebird/IdlFbInterfaces.h "$src/src/include/firebird/IdlFbInterfaces.h"
# The parser's token numbers (keywords.cpp needs them), by the source's
# own btyacc built for this machine.
make -s -C "$src/extern/btyacc" CC=gcc >/dev/null
(cd "$build/gen" && sed -n '/%type .*/p' <"$src/src/dsql/parse.y" >types.y &&
    sed 's/%type .*//' <"$src/src/dsql/parse.y" >y.y &&
    "$src/extern/btyacc/btyacc" -l -d -S "$src/src/dsql/btyacc_fb.ske" y.y >/dev/null && cp y_tab.h "$gen/parse.h")
# The array and blob helpers from their embedded SQL, by Debian's gpre of
# the same version, against an empty database under the name they use.
rm -f "$build/gen/yachts.fdb"
isql-fb -q >/dev/null <<SQL
CREATE DATABASE '$build/gen/yachts.fdb';
SQL
ln -sf yachts.fdb "$build/gen/yachts.lnk"
for epp in array blob; do
    (cd "$build/gen" && gpre -m -z -n "$src/src/yvalve/$epp.epp" "$build/gen/yvalve/$epp.cpp" >/dev/null)
done
# The compiler's settings, as the MSVC build's autoconfig says them.
cat >"$gen/autoconfig.h" <<'H'
#include <_mingw.h>
#include "autoconfig_msvc.h"
#define HAVE_CMATH 1
H
# A Debian patch tells a waiting test process that the server listens,
# with a POSIX signal: not on Windows.
perl -0pi -e 's/(\tchar \*parent_pid;\n\tif \(parent_pid = getenv\("FB_SIGNAL_PROCESS"\)\)\n\t\{\n[^}]*\}\n)/#ifndef WIN_NT\n$1#endif\n/' \
    "$src/src/remote/inet.cpp"
grep -q '#ifndef WIN_NT' <(grep -B1 'char \*parent_pid;' "$src/src/remote/inet.cpp") ||
    { echo "firebird-client.sh: the patch of inet.cpp no longer applies" >&2; exit 1; }
# MinGW's <math.h> has its own isinf().
sed -i 's/^#ifdef WIN_NT$/#if defined(WIN_NT) \&\& !defined(__MINGW32__)/' "$src/src/common/classes/FpeControl.h"
# The sources name Windows' headers as MSVC finds them, in mixed case;
# MinGW's are in lower case.
mingw=/usr/$host/include
grep -rhoE '#include <[A-Za-z0-9_]*[A-Z][A-Za-z0-9_]*\.h>' "$src/src" | sed 's/#include <//; s/>$//' | sort -u |
    while read -r header; do
        lower=$(tr '[:upper:]' '[:lower:]' <<<"$header")
        [[ ! -e $mingw/$header && -e $mingw/$lower ]] && echo "#include <$lower>" >"$build/fix/$header"
    done
# ICU's headers only (the library is loaded at run time, if at all), away
# from the rest of /usr/include.
mkdir -p "$build/icu"
cp -r /usr/include/unicode "$build/icu/"

# The files of the MSVC projects.
sources=()
for project in common remote yvalve; do
    while IFS= read -r file; do
        file=${file//\\//}
        file=${file#../../../}
        case $file in
        gen/yvalve/*) sources+=("$build/$file") ;;
        *) sources+=("$src/$file") ;;
        esac
    done < <(grep -o 'ClCompile Include="[^"]*"' "$src/builds/win32/msvc14/$project.vcxproj" | sed 's/.*Include="//; s/"$//')
done
flags="-O2 -std=gnu++11 -fno-strict-aliasing -w -DWIN32 -DNDEBUG -D_LIB -DSUPERSERVER -D_WIN32_WINNT=0x0600 \
-D_CRT_SECURE_NO_WARNINGS -I$src/src/include -I$gen -I$tommath -I$build/icu -I$build/fix"
# A makefile of them, so that they compile side by side.
{
    echo "CXXFLAGS = $flags"
    objects=()
    n=0
    for file in "${sources[@]}"; do
        n=$((n + 1))
        object=obj/$n-$(basename "$file" .cpp).o
        objects+=("$object")
        # Upstream's own warning: its CRC32C functions need SSE 4.2 with
        # GCC, as Firebird's own Windows builds use them; the rest does not.
        extra=
        [[ $(basename "$file") == CRC32C.cpp ]] && extra=-msse4.2
        printf '%s: %s\n\t%s $(CXXFLAGS) %s -c $< -o $@\n' "$object" "$file" "$cxx" "$extra"
    done
    echo "all: ${objects[*]}"
} >"$build/Makefile"
make -s -C "$build" -j "$jobs" all

"$cxx" -shared -o "$prefix/bin/fbclient.dll" "$build"/obj/*.o "$src/builds/win32/defs/firebird.def" \
    "$build/libtommath.a" -Wl,--out-implib,"$prefix/lib/libfbclient.dll.a" -static-libgcc -static-libstdc++ -static \
    -lws2_32 -lmpr -lpsapi -lole32 -luuid -ladvapi32 -luser32 -lshell32
$host-strip "$prefix/bin/fbclient.dll"
# The headers a program compiles against: Debian's firebird-dev, of the
# same version, in a folder of their own (never /usr/include itself on a
# MinGW include path).
mkdir -p "$prefix/include"
cp -r /usr/include/firebird "$prefix/include/"
cp /usr/include/ibase.h /usr/include/iberror.h "$prefix/include/"
