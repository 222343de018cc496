# The browser build (emscripten): the same targets the desktop build finds on the system, made from the
# libraries tools/web compiled for WebAssembly (RS_WEB_PREFIX) and the header-only ones Debian ships.
# Only the chosen folders of /usr/include are visible, so that no host header leaks into the module.

set(RS_WEB_PREFIX "" CACHE PATH "Libraries compiled for the browser by tools/web")
if(NOT EXISTS "${RS_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "RS_WEB_PREFIX (${RS_WEB_PREFIX}) holds no browser libraries: build with tools/web build")
endif()

set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(folder glm nlohmann CLI spdlog stb tiny_gltf.h)
  if(NOT EXISTS "${web_headers}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${web_headers}/${folder}" SYMBOLIC)
  endif()
endforeach()

function(rs_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
                        INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                        INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}" INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

set(lib "${RS_WEB_PREFIX}/lib")
rs_web_library(glm::glm INCLUDES "${web_headers}")
rs_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_headers}")
rs_web_library(CLI11::CLI11 INCLUDES "${web_headers}")
# fmt compiled by tools/web; spdlog as Debian ships its headers, on that fmt.
rs_web_library(fmt::fmt INCLUDES "${RS_WEB_PREFIX}/include" LIBS "${lib}/libfmt.a")
rs_web_library(spdlog::spdlog INCLUDES "${web_headers}" DEFINES SPDLOG_FMT_EXTERNAL LIBS fmt::fmt)
rs_web_library(SQLite::SQLite3 INCLUDES "${RS_WEB_PREFIX}/include" LIBS "${lib}/libsqlite3.a")
rs_web_library(SDL2::SDL2 INCLUDES "${RS_WEB_PREFIX}/include;${RS_WEB_PREFIX}/include/SDL2" LIBS "${lib}/libSDL2.a")
rs_web_library(PkgConfig::SDL2_MIXER INCLUDES "${RS_WEB_PREFIX}/include/SDL2" LIBS "${lib}/libSDL2_mixer.a;SDL2::SDL2")
rs_web_library(PkgConfig::IMGUI INCLUDES "${RS_WEB_PREFIX}/include/imgui" DEFINES IMGUI_IMPL_OPENGL_ES3
               LIBS "${lib}/libimgui.a")
# The browser supplies GL (WebGL 2 through emscripten); engine/render/internal/gl.h picks the GLES 3 header.
rs_web_library(PkgConfig::EPOXY OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
# TinyGLTF is one header; its code is compiled once here (Debian's desktop package ships it compiled),
# reading JSON with nlohmann-json and images with the stb that the renderer compiles.
add_library(rs_tinygltf STATIC "${CMAKE_SOURCE_DIR}/web/tiny_gltf.cpp")
target_include_directories(rs_tinygltf PUBLIC "${web_headers}" PRIVATE "${web_headers}/nlohmann" "${web_headers}/stb")
add_library(TinyGLTF::TinyGLTF ALIAS rs_tinygltf)
set(BULLET_INCLUDE_DIRS "${RS_WEB_PREFIX}/include/bullet")
set(BULLET_LIBRARIES "${lib}/libBulletDynamics.a;${lib}/libBulletCollision.a;${lib}/libLinearMath.a")

# Everything is built with exceptions: the content loader and the routines rely on them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page's module: the game linked for the browser with the content packed beside it (its fonts
# among it), the saves folder on IndexedDB (web/pre.js) and memory that grows with the level.
function(rs_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(packed "--preload-file=${RS_ASSETS_DIR_ON_DISK}@${RS_ASSETS_DIR}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -lidbfs.js
    # The units are optimised as they compile; binaryen's whole-module pass after them would add a minute
    # and a half to every link for a module a tenth smaller.
    -O1
    # What SDL2's emscripten code calls from its JavaScript (emscripten's own SDL port adds the same); read
    # from a file, since their names start with '$'.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_library_funcs.json"
    -sEXPORTED_FUNCTIONS=_main,_rs_query -sEXPORTED_RUNTIME_METHODS=ccall
    "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js" ${packed})
  get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(each IN LISTS targets)
    get_target_property(kind ${each} TYPE)
    if(kind MATCHES "^(STATIC|OBJECT)_LIBRARY$" AND NOT each STREQUAL "rs_tinygltf")
      target_precompile_headers(${each} PRIVATE "${CMAKE_SOURCE_DIR}/web/precompiled.h")
    endif()
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js"
               "${CMAKE_SOURCE_DIR}/web/sdl_library_funcs.json")
endfunction()
