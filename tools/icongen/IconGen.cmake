# tarvo_icon_table(<out-var>)
#   Runs tarvo-icongen into <build>/generated/ui and puts the generated source into <out-var>;
#   the header is found as "ui/ToolkitIcons.h" through the module's generated include folder.
function(tarvo_icon_table out)
  cmake_parse_arguments(I "" "SYMBOL" "" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/generated/ui)
  set(header ${dir}/ToolkitIcons.h)
  set(source ${dir}/ToolkitIcons.cpp)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND tarvo-icongen ${header} ${source}
    DEPENDS tarvo-icongen
    COMMENT "Drawing the toolkit icons")
  set(${out} ${source} ${header} PARENT_SCOPE)
endfunction()
