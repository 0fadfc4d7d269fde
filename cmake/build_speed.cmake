# Build speed: a faster linker (used where one is installed), a compiler cache (asked for), and
# unity builds.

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

# Unity build: the sources of one folder of a target are compiled as one unit, which parses the
# headers they share and instantiates the templates they use once instead of once per file. The
# units follow the folders, so a unit's make-up changes only when its own folder does: names local
# to a file (anonymous namespaces, statics) must differ from those of the other files in its folder.
function(sightline_unity target)
  if(NOT SIGHTLINE_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    get_filename_component(folder ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(folder ${folder} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" group)
    set_property(SOURCE ${source} PROPERTY UNITY_GROUP ${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
