# tarvo_icon_table(<out-var> [SET <set> HEADER <include name>])
#   Runs tarvo-icongen for one icon set into <build>/generated and puts the generated source into
#   <out-var>. Without SET: the toolkit's icons, found as "ui/ToolkitIcons.h". With SET, HEADER is
#   the include name the set's generated header is found by (the generator knows it too).
#   The module adds <build>/generated to its include folders.
function(tarvo_icon_table out)
  cmake_parse_arguments(I "" "SET;HEADER" "" ${ARGN})
  if(NOT I_SET)
    set(I_SET toolkit)
    set(I_HEADER ui/ToolkitIcons.h)
  endif()
  get_filename_component(subdir ${I_HEADER} DIRECTORY)
  get_filename_component(stem ${I_HEADER} NAME_WE)
  set(dir ${CMAKE_BINARY_DIR}/generated/${subdir})
  set(header ${dir}/${stem}.h)
  set(source ${dir}/${stem}.cpp)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND tarvo-icongen ${I_SET} ${header} ${source}
    DEPENDS tarvo-icongen
    COMMENT "Drawing the ${I_SET} icons")
  set(${out} ${source} ${header} PARENT_SCOPE)
endfunction()
