# tarvo_text_table(<out-var> LANGUAGE <code> SYMBOL <function> [CODEPAGE <codec>])
#   Checks assets/text/<code>.tsv against assets/text/keys.txt at build time and generates
#   <code>Table.cpp, which defines <function>() over the table in the given code page.
#   The generated file's path is stored in <out-var>.

set(TARVO_TEXTGEN ${CMAKE_CURRENT_LIST_DIR}/textgen.py)
set(TARVO_PYTHON /usr/bin/python3)

function(tarvo_text_table out)
  cmake_parse_arguments(T "" "LANGUAGE;SYMBOL;CODEPAGE" "" ${ARGN})
  if(NOT T_CODEPAGE)
    set(T_CODEPAGE cp1252)
  endif()
  set(keys ${TARVO_SOURCE_ROOT}/assets/text/keys.txt)
  set(table ${TARVO_SOURCE_ROOT}/assets/text/${T_LANGUAGE}.tsv)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/${T_LANGUAGE}Table.cpp)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND ${TARVO_PYTHON} ${TARVO_TEXTGEN} --keys ${keys} --table ${table}
            --codepage ${T_CODEPAGE} --symbol ${T_SYMBOL} --out ${cpp}
    DEPENDS ${TARVO_TEXTGEN} ${keys} ${table}
    COMMENT "Checking and generating the ${T_LANGUAGE} text table"
    VERBATIM)
  set(${out} ${cpp} PARENT_SCOPE)
endfunction()
