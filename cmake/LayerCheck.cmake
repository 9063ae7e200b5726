# Enforcement of the layer map. Include after setting TARVO_LAYERS (cmake/Layers.cmake) and
# TARVO_LAYER_ROOT (the folder holding the module folders).
#
# tarvo_layer_module(<name> <folder> <used modules>...)
#   Called by tarvo_module: records the module's declared uses and makes the library's build wait
#   for a check of its includes and service calls (tools/layercheck, against TARVO_LAYER_LIMITS).
#   Once every module is declared, a use of a module that does not lie below the user fails the
#   configuration.
#
# The table the check reads (<build>/layers.txt: folder, name and declared uses of every module)
# is written once every module has been declared.

set(TARVO_LAYERCHECK ${CMAKE_CURRENT_LIST_DIR}/../tools/layercheck/layercheck.py)
# The stored maxima the check holds the tree to (a tree of its own may name its own file).
if(NOT DEFINED TARVO_LAYER_LIMITS)
  set(TARVO_LAYER_LIMITS ${CMAKE_CURRENT_LIST_DIR}/../tools/layercheck/limits.txt)
endif()
set(TARVO_LAYER_TABLE_FILE ${CMAKE_BINARY_DIR}/layers.txt)
# The include directories of every module and the compiler's own, one a line, where the check finds
# the header an include through a macro (`#include FT_FREETYPE_H`) names.
set(TARVO_LAYER_INCLUDES_FILE ${CMAKE_BINARY_DIR}/layer-includes.txt)
# The files the build makes for a module (the settings' accessors, the icon tables) are its files
# too: the build's tree of the module folders and its shared generated folder, each mirroring the
# module folders, are read beside the sources.
file(RELATIVE_PATH _layer_root ${CMAKE_SOURCE_DIR} ${TARVO_LAYER_ROOT})
set(TARVO_LAYER_GENERATED --generated ${CMAKE_BINARY_DIR}/${_layer_root} --generated ${CMAKE_BINARY_DIR}/generated
    --includes ${TARVO_LAYER_INCLUDES_FILE})
# Debian's interpreter, as every generator of the build uses: a version manager's shim found first
# on PATH costs a second a start, and the check starts once for every module.
if(EXISTS /usr/bin/python3 AND NOT DEFINED CACHE{Python3_EXECUTABLE})
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "Python of the layer check")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TARVO_MODULES)
set(_level 0)
set(_layers ${TARVO_LAYERS})
while(_layers)
  list(POP_FRONT _layers _folder _subsystem)
  if(NOT _subsystem MATCHES "^[0-9]+$")
    message(FATAL_ERROR "Layer table: ${_folder} needs a subsystem number, not '${_subsystem}'")
  endif()
  if(_folder IN_LIST TARVO_MODULES)
    message(FATAL_ERROR "Layer table: ${_folder} is listed twice")
  endif()
  string(MAKE_C_IDENTIFIER ${_folder} _id)
  set(TARVO_LAYER_LEVEL_${_id} ${_level})
  list(APPEND TARVO_MODULES ${_folder})
  math(EXPR _level "${_level} + 1")
endwhile()

# Every folder with a CMakeLists.txt is a module and needs its line.
file(GLOB_RECURSE _lists RELATIVE ${TARVO_LAYER_ROOT} ${TARVO_LAYER_ROOT}/*/CMakeLists.txt)
foreach(_list IN LISTS _lists)
  get_filename_component(_folder ${_list} DIRECTORY)
  if(NOT _folder IN_LIST TARVO_MODULES)
    message(FATAL_ERROR "${TARVO_LAYER_ROOT}/${_folder} is a module but has no line in the layer table "
                        "(cmake/Layers.cmake)")
  endif()
endforeach()

function(tarvo_layer_module name folder)
  if(NOT folder IN_LIST TARVO_MODULES)
    message(FATAL_ERROR "Module ${folder} has no line in the layer table (cmake/Layers.cmake)")
  endif()
  set(uses)
  foreach(dep IN LISTS ARGN)
    string(REGEX REPLACE "^tarvo_" "" dep ${dep})
    list(APPEND uses ${dep})
  endforeach()
  string(JOIN " " line ${folder} ${name} ${uses})
  set_property(GLOBAL APPEND PROPERTY TARVO_LAYER_LINES "${line}")

  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${TARVO_LAYER_ROOT}/${folder}/*.h ${TARVO_LAYER_ROOT}/${folder}/*.cpp
       ${TARVO_LAYER_ROOT}/${folder}/*.inc)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.layers)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${TARVO_LAYERCHECK} --table ${TARVO_LAYER_TABLE_FILE} --root ${TARVO_LAYER_ROOT}
            --module ${folder} --limits ${TARVO_LAYER_LIMITS} --stamp ${stamp} ${TARVO_LAYER_GENERATED}
    DEPENDS ${TARVO_LAYERCHECK} ${TARVO_LAYER_TABLE_FILE} ${TARVO_LAYER_INCLUDES_FILE} ${TARVO_LAYER_LIMITS} ${files}
    COMMENT "Checking the includes and service calls of ${folder} against the layer table"
    VERBATIM)
  add_custom_target(tarvo_${name}_layers DEPENDS ${stamp})
  add_dependencies(tarvo_${name} tarvo_${name}_layers)
endfunction()

# Once every module is declared: every declared use of a module must lie below the user, and the
# check's table gets the resolved uses.
function(_tarvo_write_layer_table)
  get_property(lines GLOBAL PROPERTY TARVO_LAYER_LINES)
  foreach(entry IN LISTS lines)
    string(REPLACE " " ";" words "${entry}")
    list(GET words 0 folder)
    list(GET words 1 name)
    set(folder_of_${name} ${folder})
    string(MAKE_C_IDENTIFIER ${folder} id)
    set(line_of_${id} "${words}")
  endforeach()
  set(text "")
  foreach(folder IN LISTS TARVO_MODULES)
    string(MAKE_C_IDENTIFIER ${folder} id)
    if(NOT DEFINED line_of_${id})
      continue()
    endif()
    set(words ${line_of_${id}})
    list(POP_FRONT words folder name)
    set(line "${folder} ${name}")
    foreach(dep IN LISTS words)
      if(NOT DEFINED folder_of_${dep})
        continue()
      endif()
      string(MAKE_C_IDENTIFIER ${folder_of_${dep}} dep_id)
      if(NOT TARVO_LAYER_LEVEL_${dep_id} LESS TARVO_LAYER_LEVEL_${id})
        message(FATAL_ERROR "Module ${folder} uses ${folder_of_${dep}}, which does not lie below it "
                            "in the layer table (cmake/Layers.cmake)")
      endif()
      string(APPEND line " ${dep}")
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${TARVO_LAYER_TABLE_FILE} CONTENT "${text}")
  set(includes)
  foreach(entry IN LISTS lines)
    string(REPLACE " " ";" words "${entry}")
    list(GET words 1 name)
    get_target_property(type tarvo_${name} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND includes "$<TARGET_PROPERTY:tarvo_${name},INTERFACE_INCLUDE_DIRECTORIES>")
    else()
      list(APPEND includes "$<TARGET_PROPERTY:tarvo_${name},INCLUDE_DIRECTORIES>")
    endif()
  endforeach()
  list(APPEND includes ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  file(GENERATE OUTPUT ${TARVO_LAYER_INCLUDES_FILE} CONTENT "$<JOIN:$<REMOVE_DUPLICATES:${includes}>,\n>\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tarvo_write_layer_table)
