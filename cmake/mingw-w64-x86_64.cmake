# Cross-building the Windows programs with Debian's mingw-w64 (x86-64, POSIX thread model, which
# std::thread and std::mutex need). Everything the programs use from the compiler's own runtime is
# linked in statically, so a clean Windows needs no extra DLLs beside the system's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VP_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VP_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VP_MINGW_PREFIX})
# Libraries Debian has no mingw-w64 build of (zstd), built from their Debian sources by
# scripts/mingw-zstd.sh into this prefix.
set(VP_MINGW_DEPS "" CACHE PATH "Prefix of the libraries built for the Windows programs from source")
if(VP_MINGW_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${VP_MINGW_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Debug information in the DWARF 4 format, which the debug help library of wine reads for stack
# traces (it skips the newer format that GCC writes by default).
set(CMAKE_C_FLAGS_INIT "-gdwarf-4")
set(CMAKE_CXX_FLAGS_INIT "-gdwarf-4")

# Test programs run through wine on the build machine.
find_program(VP_WINE wine)
if(VP_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VP_WINE})
endif()
