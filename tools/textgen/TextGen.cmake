# tarvo_text_table(<out-var> LANGUAGE <code> SYMBOL <function> [CODEPAGE <codec>] [ONE_LINE])
#   Checks assets/text/<code>.tsv at build time and generates <code>Table.cpp, which defines
#   <function>() over the table in the given code page. The table's keys are those of
#   assets/text/keys.txt; a translation, checked against the English texts, holds a text of its
#   own, not the English one, for every one of them but those assets/text/english-kept.tsv keeps
#   in English for its language on purpose. The generated file's path is stored in <out-var>.

set(TARVO_TEXTGEN ${CMAKE_CURRENT_LIST_DIR}/textgen.py)
set(TARVO_PYTHON /usr/bin/python3)
set(TARVO_TEXT_DIR ${TARVO_SOURCE_ROOT}/assets/text)

# The textgen arguments that select and check the key set of one table; in <out-var>.
function(tarvo_text_table_args out)
  cmake_parse_arguments(T "ONE_LINE" "LANGUAGE;CODEPAGE" "" ${ARGN})
  if(NOT T_CODEPAGE)
    set(T_CODEPAGE cp1252)
  endif()
  set(args --keys ${TARVO_TEXT_DIR}/keys.txt --table ${TARVO_TEXT_DIR}/${T_LANGUAGE}.tsv --codepage ${T_CODEPAGE}
           --own-names ${TARVO_TEXT_DIR}/english-kept.tsv)
  if(NOT T_LANGUAGE STREQUAL "en")
    list(APPEND args --english ${TARVO_TEXT_DIR}/en.tsv --kept ${TARVO_TEXT_DIR}/english-kept.tsv
                     --language ${T_LANGUAGE})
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
    DEPENDS ${TARVO_TEXTGEN} ${TARVO_TEXT_DIR}/keys.txt ${TARVO_TEXT_DIR}/english-kept.tsv
            ${TARVO_TEXT_DIR}/en.tsv ${TARVO_TEXT_DIR}/${T_LANGUAGE}.tsv
    COMMENT "Checking and generating the ${T_LANGUAGE} text table"
    VERBATIM)
  set(${out} ${cpp} PARENT_SCOPE)
endfunction()

# The built-in tables and how each is checked.
set(TARVO_TEXT_LANGUAGES en de cs fr it es pl)
set(TARVO_TEXT_en SYMBOL englishTextTable)
set(TARVO_TEXT_de SYMBOL germanTextTable)
set(TARVO_TEXT_fr SYMBOL frenchTextTable)
set(TARVO_TEXT_it SYMBOL italianTextTable)
set(TARVO_TEXT_cs SYMBOL czechTextTable CODEPAGE cp1250)
set(TARVO_TEXT_es SYMBOL spanishTextTable ONE_LINE)
set(TARVO_TEXT_pl SYMBOL polishTextTable CODEPAGE cp1250 ONE_LINE)
# The pair-array tables: texts as hex UTF-16 code units, decoded at start-up.
set(TARVO_TEXT_zh-hans SYMBOL sChineseTextTable CODEPAGE utf16-hex ONE_LINE)
set(TARVO_TEXT_zh-hant SYMBOL tChineseTextTable CODEPAGE utf16-hex ONE_LINE)
set(TARVO_TEXT_ja SYMBOL japaneseTextTable CODEPAGE utf16-hex ONE_LINE)
set(TARVO_TEXT_ru SYMBOL russianTextTable CODEPAGE utf16-hex)
list(APPEND TARVO_TEXT_LANGUAGES zh-hans zh-hant ja ru)
