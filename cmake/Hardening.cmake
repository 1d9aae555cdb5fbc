# The protections distributions build their packages with, for every
# program of every build: set here once, for the whole tree, so that no
# target can be left out. tests/package/hardening-test.sh checks the
# programs that ship.
#
# Linux: the stack protector on functions with arrays or address-taken
# locals; _FORTIFY_SOURCE (3 where the compiler sizes objects at run time,
# else 2) in optimised builds, since it needs the optimiser to see buffer
# sizes; stack-clash probes; control-flow marks (CET) on x86; position
# independent programs whose relocations are read-only and bound at start.
#
# Windows (mingw-w64): the stack protector. Its runtime is libssp, which the
# driver adds when the flag is given at link time too; -static (the
# toolchain files) links it in, so the programs stay single files. The
# system already probes the stack page by page (___chkstk_ms), and the
# DLL-characteristics flags (ASLR, DEP, high-entropy ASLR) are the linker's
# defaults for PE files.
#
# The sanitizer and fuzzing builds keep the stack protector, the probes and
# the linker's protections, but not _FORTIFY_SOURCE: its checked copies of
# the string functions go round the sanitizers' own interceptors.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong)

if(NOT WIN32)
  check_cxx_compiler_flag(-fstack-clash-protection CRC32_HAVE_STACK_CLASH_PROTECTION)
  if(CRC32_HAVE_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
    add_compile_options(-fcf-protection=full)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  # Position independent programs, whatever the compiler's default. Not by
  # POSITION_INDEPENDENT_CODE, which compiles static libraries as for a
  # shared one (-fPIC): their functions would be interposable, so not
  # inlined, and the engine is a static library. Shared libraries (the
  # tests' preloaded ones) get -fPIC from CMake.
  set(type "$<TARGET_PROPERTY:TYPE>")
  add_compile_options("$<$<NOT:$<IN_LIST:${type},SHARED_LIBRARY;MODULE_LIBRARY>>:-fPIE>")
  add_link_options("$<$<STREQUAL:${type},EXECUTABLE>:-pie>")

  if(NOT (CRC32_SANITIZE OR CRC32_TSAN OR CRC32_FUZZ))
    # Level 3 checks sizes known only at run time; it needs the compiler's
    # __builtin_dynamic_object_size (GCC 12, clang 9).
    check_cxx_source_compiles([=[
      #if !defined(__has_builtin) || !__has_builtin(__builtin_dynamic_object_size)
      #error no dynamic object sizes
      #endif
      int main() { return 0; }]=] CRC32_HAVE_DYNAMIC_OBJECT_SIZE)
    if(CRC32_HAVE_DYNAMIC_OBJECT_SIZE)
      set(fortify_level 3)
    else()
      set(fortify_level 2)
    endif()
    # A compiler that defines it already (as some distributions' do) would
    # warn of the redefinition.
    set(optimised "$<NOT:$<CONFIG:Debug>>")
    add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>"
                        "$<${optimised}:-D_FORTIFY_SOURCE=${fortify_level}>")
  endif()
endif()
