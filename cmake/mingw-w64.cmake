# Cross-compiles for 64-bit Windows with Debian's MinGW-w64, the posix thread model (std::thread
# and std::mutex, which the win32 model lacks). Used for Qt itself and for the programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tn26_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tn26_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tn26_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tn26_mingw}-windres)
# The caller may add its own roots (the Qt for Windows of scripts/windows-qt.sh).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${tn26_mingw})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
