# Two static libraries carry all code: `engine` (the platform layer) and `game` (the game's subsystems,
# made of one object library per folder, see cmake/layers.cmake). Types register themselves for
# reflection through static objects, so every program links both libraries whole: nothing registered
# may be dropped.

add_library(engine STATIC)
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(engine PUBLIC RS_ASSETS_DIR="${RS_ASSETS_DIR}")
target_link_libraries(engine PUBLIC glm::glm fmt::fmt)

# A build of a few engine folders has no game sources; the empty unit keeps the library valid.
file(WRITE ${CMAKE_BINARY_DIR}/game_library_unit.cpp "// no game folders in this build\n")
add_library(game STATIC ${CMAKE_BINARY_DIR}/game_library_unit.cpp)
target_link_libraries(game PUBLIC engine)

# Links a program against the whole engine (and the game when GAME is given).
# The archives are also named as whole archives ahead of everything else; linking them normally as
# well keeps their usage requirements and build order. They go in one option because CMake drops
# repeated link options, which would leave the second archive linked only in part.
function(rs_link_program target)
  cmake_parse_arguments(ARG "GAME" "" "" ${ARGN})
  set(archives "$<TARGET_FILE:engine>")
  if(ARG_GAME)
    target_link_libraries(${target} PRIVATE game)
    set(archives "$<TARGET_FILE:game>,$<TARGET_FILE:engine>")
  endif()
  target_link_libraries(${target} PRIVATE engine)
  target_link_options(${target} PRIVATE "LINKER:--whole-archive,${archives},--no-whole-archive")
endfunction()

# rs_add_program(NAME SOURCES... [GAME]): an executable linked with the whole engine (and game).
function(rs_add_program name)
  cmake_parse_arguments(ARG "GAME" "" "" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_GAME)
    rs_link_program(${name} GAME)
  else()
    rs_link_program(${name})
  endif()
endfunction()

# rs_add_test(NAME SOURCES... [GAME] [ENVIRONMENT VAR=VALUE...]): one GoogleTest program whose cases
# ctest runs one by one, with extra environment for each case. Parametrised cases are named by their own
# name generators, so the printed parameter bytes stay out of the ctest names.
function(rs_add_test name)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  rs_add_program(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock test_support)
  set(properties TIMEOUT 300)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES ${properties} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# rs_add_bench(NAME SOURCES... [GAME]): one Google Benchmark program.
function(rs_add_bench name)
  rs_add_program(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
endfunction()

# rs_add_fuzz(NAME SOURCES... [GAME]): one libFuzzer target (RS_FUZZ builds only).
function(rs_add_fuzz name)
  rs_add_program(${name} ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
