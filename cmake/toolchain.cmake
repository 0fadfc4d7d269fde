# Build speed: a faster linker and a compiler cache, each used only where it is installed.

if(SIGHTLINE_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX -fuse-ld=${linker} SIGHTLINE_HAS_LINKER_${linker})
    if(SIGHTLINE_HAS_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      message(STATUS "Linking with ${linker}")
      break()
    endif()
  endforeach()
endif()

if(SIGHTLINE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(SIGHTLINE_CCACHE_PROGRAM ccache)
  if(SIGHTLINE_CCACHE_PROGRAM)
    # Precompiled headers are only reused from the cache when their defines and time macros are
    # not compared.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        ${SIGHTLINE_CCACHE_PROGRAM})
    message(STATUS "Compiling through ccache")
  endif()
endif()
