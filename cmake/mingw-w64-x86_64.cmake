# Cross-builds 64-bit Windows programs with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix) and
# runs them under Wine where the build runs what it built (the tests).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVEL_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix thread model: GoogleTest and the standard library's threads need it, and static linking
# keeps its winpthreads inside the program.
set(CMAKE_C_COMPILER ${ORVEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVEL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: no libgcc, libstdc++ or winpthread DLL beside it, only what Windows
# ships. Unused functions and data are dropped at link time.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections")

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(ORVEL_WINE wine)
    if(ORVEL_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVEL_WINE})
    endif()
endif()
