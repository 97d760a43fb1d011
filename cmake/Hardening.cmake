# The flags Debian 12's dpkg-buildflags gives a package built with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all: the stack protector, fortified
# libc calls, format checks, a read-only relocation table bound at start, and
# position-independent executables (Debian's compiler makes PIE by default;
# said here for any other). Fortified calls need the optimiser, so a Debug
# build goes without them.
# Windows' own (address randomisation, no execution of data) are what
# MinGW-w64's linker gives by default.
if(NOT DUPLICATION_HARDENING OR WIN32)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
