# The game's folders as layers.txt stacks them: RS_LAYERS lists them from the bottom up, and
# RS_LAYER_USES_<folder> names the folders each one includes directly. (layers.txt has no ';', which
# would split its lines here.)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/layers.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/layers.txt rs_layer_lines)
set(RS_LAYERS "")
foreach(line IN LISTS rs_layer_lines)
  if(line MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*:(.*)$")
    set(folder ${CMAKE_MATCH_1})
    separate_arguments(uses UNIX_COMMAND "${CMAKE_MATCH_2}")
    if(NOT folder STREQUAL "engine" AND NOT folder STREQUAL "unlayered")
      list(APPEND RS_LAYERS ${folder})
      set(RS_LAYER_USES_${folder} ${uses})
    endif()
  endif()
endforeach()

# The targets that `folder` links: those of the folders it names, or, for a folder this build leaves
# out, the targets that folder would have linked.
function(rs_layer_targets folder out)
  set(targets "")
  foreach(used IN LISTS RS_LAYER_USES_${folder})
    if(TARGET game_${used})
      list(APPEND targets game_${used})
    elseif(NOT used STREQUAL "engine")
      rs_layer_targets(${used} below)
      list(APPEND targets ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES targets)
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# rs_add_layer(FOLDER): the target game_FOLDER, which FOLDER/CMakeLists.txt fills with the folder's
# sources, linked with the folders it may use; its objects go into the `game` library.
function(rs_add_layer folder)
  add_library(game_${folder} OBJECT)
  rs_layer_targets(${folder} used)
  target_link_libraries(game_${folder} PUBLIC engine ${used})
  add_subdirectory(${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/${folder})
  get_target_property(sources game_${folder} SOURCES)
  if(NOT sources)
    message(FATAL_ERROR "${folder}/CMakeLists.txt: adds no sources to game_${folder}, the folder's target "
                        "(target_sources(game_${folder} PRIVATE ...), as the other folders do)")
  endif()
  target_sources(game PRIVATE $<TARGET_OBJECTS:game_${folder}>)
endfunction()
