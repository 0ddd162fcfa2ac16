# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which
# std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DIZAZUZ_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${DIZAZUZ_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DIZAZUZ_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DIZAZUZ_MINGW_TRIPLE}-windres)

# The dependencies built by scripts/windows/deps.sh, then the compiler's own root.
set(DIZAZUZ_WINDOWS_DEPS "$ENV{DIZAZUZ_WINDOWS_DEPS}" CACHE PATH "Cross-built dependencies")
set(CMAKE_FIND_ROOT_PATH ${DIZAZUZ_WINDOWS_DEPS} /usr/${DIZAZUZ_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
