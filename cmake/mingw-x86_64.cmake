# Cross-compiles for 64-bit Windows with mingw-w64: PE32+ programs beside the
# 32-bit product.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
