# Shared part of the two clang toolchain files: clang 14 compiles for the mingw-w64 target,
# against the mingw-w64 headers it finds itself and the cross GCC's C++ library (the win32
# thread model, as in mingw-common.cmake). Linked by the mingw-w64 binutils' ld with the same
# static run times as the GCC build; resources compiled by the same windres.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(MARLOWICK_COMPILER clang)
set(CMAKE_C_COMPILER   clang)
set(CMAKE_CXX_COMPILER clang++)
# The archiver of the GCC build too: LLVM's is not always installed beside clang.
set(CMAKE_AR     /usr/bin/${MINGW_TRIPLE}-ar     CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_C_COMPILER_TARGET   ${MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${MINGW_TRIPLE})
# clang does not take Debian's "12-win32" folder for a GCC version: the C++ headers and the
# GCC run-time libraries are named here. -B makes the link take that GCC's crtbegin.o, which
# registers the DWARF unwind tables of a 32-bit program; mingw-w64's own is empty, and a throw
# then jumps to address 0.
set(MINGW_GCC_DIR /usr/lib/gcc/${MINGW_TRIPLE}/12-win32)
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${MINGW_GCC_DIR}/include/c++ -isystem ${MINGW_GCC_DIR}/include/c++/${MINGW_TRIPLE} -isystem ${MINGW_GCC_DIR}/include/c++/backward")
if(MINGW_TRIPLE STREQUAL "i686-w64-mingw32")
    # 32-bit clang passes an empty class argument (an iterator tag, a stateless comparator) in
    # no stack slot; GCC gives it one. A template both instantiate (basic_string::_M_construct
    # with its forward_iterator_tag) is then one symbol with two stack layouts: the static
    # libstdc++'s own callers reach clang's copy and return to a shifted stack. Linked to the
    # GCC run-time DLLs instead, libstdc++ keeps its copies to itself; they are copied beside
    # the programs (MARLOWICK_RUNTIME_DLLS).
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-B${MINGW_GCC_DIR} -L${MINGW_GCC_DIR}")
    set(MARLOWICK_RUNTIME_DLLS ${MINGW_GCC_DIR}/libstdc++-6.dll ${MINGW_GCC_DIR}/libgcc_s_dw2-1.dll)
else()
    set(CMAKE_EXE_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT} -B${MINGW_GCC_DIR} -L${MINGW_GCC_DIR}")
endif()
# MarlowickDragList.dll links the run times statically on either architecture (controls/): it
# instantiates none of libstdc++'s templates, so the two stack layouts never meet in it.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-B${MINGW_GCC_DIR} -L${MINGW_GCC_DIR}")
