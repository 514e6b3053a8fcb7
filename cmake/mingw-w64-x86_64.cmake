# Cross-compiles for Windows x64 with Debian's MinGW-w64 compilers (package g++-mingw-w64-x86-64-posix).
# The posix thread model is the one whose libstdc++ has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUMORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMORA_MINGW_TRIPLE}-windres)

# Headers, libraries and CMake packages come from the MinGW sysroot (and the prefixes added to the root path,
# such as the Windows Qt); programs run during the build are the machine's own.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${LUMORA_MINGW_TRIPLE})
# Windows libraries built outside the sysroot (scripts/windows builds Hunspell into a prefix of its own) are given in
# CMAKE_PREFIX_PATH; their libraries are found there, not looked for under the sysroot.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks at the sysroot's Windows libraries only: the machine's own .pc files name Linux libraries
# (Hunspell, for one) that a Windows program cannot link.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${LUMORA_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
