# The libraries of a WebAssembly build (emscripten): Bullet, zlib and Dear ImGui built for it by
# scripts/web-libs under SIGHTLINE_WEB_PREFIX, and the header-only libraries from Debian's
# packages. Those headers are reached through a folder of links to them alone, never through
# /usr/include, whose C library headers are not the toolchain's.
set(SIGHTLINE_WEB_PREFIX "" CACHE PATH
    "Where scripts/web-libs installed Bullet, zlib and Dear ImGui for WebAssembly")
foreach(library libBulletDynamics.a libimgui.a)
  if(NOT EXISTS "${SIGHTLINE_WEB_PREFIX}/lib/${library}")
    message(FATAL_ERROR "SIGHTLINE_WEB_PREFIX (${SIGHTLINE_WEB_PREFIX}) holds no ${library} for "
                        "WebAssembly: build with scripts/web")
  endif()
endforeach()

set(SIGHTLINE_WEB_HEADERS ${CMAKE_BINARY_DIR}/library-headers)
file(MAKE_DIRECTORY ${SIGHTLINE_WEB_HEADERS})
foreach(library nlohmann glm CLI stb)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/deps")
  endif()
  file(CREATE_LINK /usr/include/${library} ${SIGHTLINE_WEB_HEADERS}/${library} SYMBOLIC)
endforeach()

add_library(sightline_web_libs INTERFACE)
target_include_directories(sightline_web_libs SYSTEM INTERFACE ${SIGHTLINE_WEB_HEADERS}
                           ${SIGHTLINE_WEB_PREFIX}/include/bullet ${SIGHTLINE_WEB_PREFIX}/include
                           ${SIGHTLINE_WEB_PREFIX}/include/imgui)
target_link_libraries(sightline_web_libs INTERFACE
                      ${SIGHTLINE_WEB_PREFIX}/lib/libBulletDynamics.a
                      ${SIGHTLINE_WEB_PREFIX}/lib/libBulletCollision.a
                      ${SIGHTLINE_WEB_PREFIX}/lib/libLinearMath.a ${SIGHTLINE_WEB_PREFIX}/lib/libz.a
                      ${SIGHTLINE_WEB_PREFIX}/lib/libimgui.a)
# The game throws and catches (content errors, storage errors): exceptions are on in every unit
# and at the link, as WebAssembly's own exceptions; emscripten's JavaScript ones (-fexceptions)
# send every call that may throw through JavaScript and slow the whole program.
# clang 14 finds the coroutine library only in std::experimental and says so at every coroutine
# (engine/runtime/coroutine.h); that is this toolchain's way, not a fault of the code.
target_compile_options(sightline_web_libs INTERFACE -fwasm-exceptions
                       -Wno-deprecated-experimental-coroutine)
target_link_options(sightline_web_libs INTERFACE -fwasm-exceptions)
add_library(nlohmann_json::nlohmann_json ALIAS sightline_web_libs)
add_library(glm::glm ALIAS sightline_web_libs)
add_library(CLI11::CLI11 ALIAS sightline_web_libs)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
set(BULLET_INCLUDE_DIRS "")
set(BULLET_LIBRARIES "")
