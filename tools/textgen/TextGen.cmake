# tarvo_text_table(<out-var> LANGUAGE <code> SYMBOL <function> [CODEPAGE <codec>]
#                  [LANGUAGE_KEYS] [LACKS <marks>] [EMPTY <marks>] [ONE_LINE])
#   Checks assets/text/<code>.tsv at build time and generates <code>Table.cpp, which defines
#   <function>() over the table in the given code page. The table's keys are those of
#   assets/text/keys.txt, or of assets/text/languagekeys.txt with LANGUAGE_KEYS, without the keys
#   marked with one of LACKS; the keys marked with one of EMPTY are held empty. Every table but the
#   English one is checked against the English texts. The generated file's path is stored in
#   <out-var>.

set(TARVO_TEXTGEN ${CMAKE_CURRENT_LIST_DIR}/textgen.py)
set(TARVO_PYTHON /usr/bin/python3)
set(TARVO_TEXT_DIR ${TARVO_SOURCE_ROOT}/assets/text)

# The textgen arguments that select and check the key set of one table; in <out-var>.
function(tarvo_text_table_args out)
  cmake_parse_arguments(T "LANGUAGE_KEYS;ONE_LINE" "LANGUAGE;CODEPAGE;LACKS;EMPTY" "" ${ARGN})
  if(NOT T_CODEPAGE)
    set(T_CODEPAGE cp1252)
  endif()
  set(args --keys ${TARVO_TEXT_DIR}/keys.txt --table ${TARVO_TEXT_DIR}/${T_LANGUAGE}.tsv --codepage ${T_CODEPAGE})
  if(NOT T_LANGUAGE STREQUAL "en")
    list(APPEND args --english ${TARVO_TEXT_DIR}/en.tsv)
  endif()
  if(T_LANGUAGE_KEYS)
    list(APPEND args --set ${TARVO_TEXT_DIR}/languagekeys.txt)
  endif()
  if(T_LACKS)
    list(APPEND args --lacks ${T_LACKS})
  endif()
  if(T_EMPTY)
    list(APPEND args --empty ${T_EMPTY})
  endif()
  if(T_ONE_LINE)
    list(APPEND args --one-line)
  endif()
  set(${out} ${args} PARENT_SCOPE)
endfunction()

function(tarvo_text_table out)
  cmake_parse_arguments(T "" "LANGUAGE;SYMBOL" "" ${ARGN})
  tarvo_text_table_args(args ${ARGN})
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/${T_LANGUAGE}Table.cpp)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND ${TARVO_PYTHON} ${TARVO_TEXTGEN} ${args} --symbol ${T_SYMBOL} --out ${cpp}
    DEPENDS ${TARVO_TEXTGEN} ${TARVO_TEXT_DIR}/keys.txt ${TARVO_TEXT_DIR}/languagekeys.txt
            ${TARVO_TEXT_DIR}/en.tsv ${TARVO_TEXT_DIR}/${T_LANGUAGE}.tsv
    COMMENT "Checking and generating the ${T_LANGUAGE} text table"
    VERBATIM)
  set(${out} ${cpp} PARENT_SCOPE)
endfunction()

# The built-in tables and how each is checked; a language's table is built only once its .tsv is
# complete (a language without one shows English).
set(TARVO_TEXT_LANGUAGES en de cs fr it es pl)
set(TARVO_TEXT_en SYMBOL englishTextTable)
set(TARVO_TEXT_de SYMBOL germanTextTable LACKS W)
set(TARVO_TEXT_fr SYMBOL frenchTextTable LACKS W)
set(TARVO_TEXT_it SYMBOL italianTextTable LACKS W)
set(TARVO_TEXT_cs SYMBOL czechTextTable CODEPAGE cp1250 LANGUAGE_KEYS LACKS C)
set(TARVO_TEXT_es SYMBOL spanishTextTable LANGUAGE_KEYS ONE_LINE)
set(TARVO_TEXT_pl SYMBOL polishTextTable CODEPAGE cp1250 LANGUAGE_KEYS EMPTY p ONE_LINE)
