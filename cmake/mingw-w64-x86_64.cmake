# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the -posix
# compilers: std::thread and std::mutex over winpthreads). Used for the Qt
# and the Firebird client that packaging/windows/toolchain.sh builds, and for
# the program: cmake --preset windows. DUPLICATION_WINDOWS_PREFIX is where
# that script installed them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(DEFINED ENV{DUPLICATION_WINDOWS_PREFIX})
  set(DUPLICATION_WINDOWS_PREFIX "$ENV{DUPLICATION_WINDOWS_PREFIX}" CACHE PATH "What the Windows toolchain built")
endif()
if(DUPLICATION_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${DUPLICATION_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
