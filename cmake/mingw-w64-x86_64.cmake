# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread needs). Programs built here run on Linux under wine, which ctest and GoogleTest's
# test discovery use as the emulator.
#
# Extra prefixes to search (a GoogleTest built with this toolchain)
# go in TQM_MINGW_PREFIXES; the Qt for mingw adds itself through its own qt.toolchain.cmake,
# which loads this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TQM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TQM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TQM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TQM_MINGW_TRIPLE}-windres)
set(CMAKE_STRIP ${TQM_MINGW_TRIPLE}-strip)
set(CMAKE_OBJDUMP ${TQM_MINGW_TRIPLE}-objdump)

# try_compile projects re-read this file; hand them the prefixes too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TQM_MINGW_PREFIXES)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TQM_MINGW_TRIPLE} ${TQM_MINGW_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${TQM_MINGW_PREFIXES})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
# Programs (moc, rcc, uic, wine) come from the host; libraries, headers and packages only from
# the target prefixes, so nothing of the Linux system leaks into a Windows binary.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TQM_WINE wine)
if(TQM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TQM_WINE})
endif()

# The mingw runtime DLLs that every C++ program and the Qt DLLs import; install rules and test
# runs put them beside the programs.
file(GLOB TQM_MINGW_GCC_DIRS /usr/lib/gcc/${TQM_MINGW_TRIPLE}/*-posix)
set(TQM_MINGW_RUNTIME_DIRS ${TQM_MINGW_GCC_DIRS} /usr/${TQM_MINGW_TRIPLE}/lib)
