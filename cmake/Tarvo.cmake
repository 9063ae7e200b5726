# Helpers shared by every module, tool and test.
#
# tarvo_module(<name> [DEPS <module>...] [LIBS <library>...] [HEADER_LIBS <library>...] [SOURCES <file>...])
#   A static library tarvo_<name> from its folder under src/. Without SOURCES it takes every .cpp of
#   the folder. DEPS name the modules it uses (without the prefix), which must lie below it in the
#   layer map (cmake/Layers.cmake); LIBS outside libraries or targets its sources use, private to it
#   (a program still links them, but a user compiles without their headers and settings);
#   HEADER_LIBS those its own headers include, which its users compile with.
#
# tarvo_executable(<target> SOURCES <file>... [DEPS ...] [LIBS ...])
#   A program that takes the allocation operators (block heap or system allocator).
#
# tarvo_test(<module> [DEPS ...] [LIBS ...] [LABELS ...] [SOURCES ...] [SHARDS <n>] [COST <n>]
#            [ALONE <test>...])
#   One GoogleTest program test_<module> from tests/<module>; label "unit" unless told. Built and
#   registered only in a tree that runs one of its labels (TARVO_TEST_LABELS). The program runs
#   whole as one test of ctest (or as SHARDS tests, each a share of its tests), with the global
#   checks (tests/support/checks) of every module it links. COST, the number of its sources unless
#   told, ranks the long programs first in ctest's order. A test named in ALONE (Suite.name) runs
#   as a ctest test of its own, beside the shards of the others.
#
# tarvo_tree_runs(<out> <label>...)
#   Whether this tree runs tests of one of the labels.

set(TARVO_SOURCE_ROOT ${CMAKE_SOURCE_DIR})
set(TARVO_LAYER_ROOT ${TARVO_SOURCE_ROOT}/src)
if(NOT DEFINED TARVO_LAYERS)
  include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake)

function(_tarvo_prefixed out)
  set(result)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^tarvo_|::" OR TARGET ${dep})
      list(APPEND result ${dep})
    else()
      list(APPEND result tarvo_${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(tarvo_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS;HEADER_LIBS;SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.S)
  endif()
  list(FILTER M_SOURCES EXCLUDE REGEX "/AllocationOperators\\.cpp$")
  _tarvo_prefixed(deps ${M_DEPS})
  if(M_SOURCES)
    add_library(tarvo_${name} STATIC ${M_SOURCES})
    target_include_directories(tarvo_${name} PUBLIC ${TARVO_SOURCE_ROOT}/src ${TARVO_SOURCE_ROOT})
    target_link_libraries(tarvo_${name} PUBLIC ${deps} ${M_HEADER_LIBS} tarvo_config PRIVATE ${M_LIBS})
    if(TARVO_MODULE_UNITY_BATCH GREATER 0)
      set_target_properties(tarvo_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARVO_MODULE_UNITY_BATCH})
    endif()
  else()
    add_library(tarvo_${name} INTERFACE)
    target_include_directories(tarvo_${name} INTERFACE ${TARVO_SOURCE_ROOT}/src ${TARVO_SOURCE_ROOT})
    target_link_libraries(tarvo_${name} INTERFACE ${deps} ${M_HEADER_LIBS} ${M_LIBS} tarvo_config)
  endif()
  file(RELATIVE_PATH folder ${TARVO_LAYER_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  tarvo_layer_module(${name} ${folder} ${M_DEPS})
endfunction()

function(tarvo_executable target)
  cmake_parse_arguments(M "" "" "DEPS;LIBS;SOURCES" ${ARGN})
  _tarvo_prefixed(deps ${M_DEPS})
  add_executable(${target} ${M_SOURCES})
  target_link_libraries(${target} PRIVATE ${deps} ${M_LIBS} tarvo_alloc tarvo_config)
endfunction()

function(tarvo_test module)
  cmake_parse_arguments(M "" "SHARDS;COST" "DEPS;LIBS;LABELS;SOURCES;ALONE" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT M_LABELS)
    set(M_LABELS unit)
  endif()
  if(NOT M_DEPS)
    set(M_DEPS ${module})
  endif()
  if(M_COST)
    set(cost ${M_COST})
  else()
    list(LENGTH M_SOURCES cost)
  endif()
  _tarvo_prefixed(deps ${M_DEPS})
  _tarvo_global_checks(checks ${deps} ${M_LIBS})
  tarvo_executable(test_${module} SOURCES ${M_SOURCES} ${TARVO_SOURCE_ROOT}/tests/support/TestMain.cpp DEPS ${M_DEPS}
    LIBS ${M_LIBS} ${checks} GTest::gtest tarvo_testmain)
  target_include_directories(test_${module} PRIVATE ${TARVO_SOURCE_ROOT}/tests)
  target_precompile_headers(test_${module} REUSE_FROM tarvo_testpch)
  _tarvo_unity(test_${module})
  set(home ${CMAKE_BINARY_DIR}/testhome/${module})
  # Fallbacks for a run outside ctest; the test main sets the other folders from these.
  target_compile_definitions(test_${module} PRIVATE
    TARVO_TEST_HOME="${home}" TARVO_TEST_SOURCE_DIR="${TARVO_SOURCE_ROOT}" TARVO_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
  tarvo_tree_runs(runs ${M_LABELS})
  if(NOT runs)
    # The program stays a target, so that its folder's further settings apply, but is built only when asked for.
    set_target_properties(test_${module} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  tarvo_add_test_program(test_${module} SHARDS ${M_SHARDS} COST ${cost} ALONE ${M_ALONE} LABELS ${M_LABELS}
    ENVIRONMENT "TARVO_HOME=${home}")
endfunction()

# tarvo_add_test_program(<target> [SHARDS <n>] [COST <n>] [ALONE <test>...] [LABELS ...] [ENVIRONMENT ...])
#   Registers a GoogleTest program with ctest as one test, or as n tests test.<i> that each run
#   one share (GoogleTest's sharding). Each test of ALONE runs as a ctest test <target>.<test> of
#   its own, ranked first, and the shares run the others: a test far longer than the rest would
#   otherwise hold up the share it falls in. Each writes its GoogleTest report to testresults/,
#   which scripts/test reads for the number of tests run. COST ranks the long ones first.
function(tarvo_add_test_program target)
  cmake_parse_arguments(M "" "SHARDS;COST" "LABELS;ENVIRONMENT;ALONE" ${ARGN})
  if(NOT M_SHARDS)
    set(M_SHARDS 1)
  endif()
  if(NOT M_COST)
    set(M_COST 1)
  endif()
  set(results ${CMAKE_BINARY_DIR}/testresults)
  set(report ${M_SHARDS})
  set(others)
  foreach(test IN LISTS M_ALONE)
    # Reports numbered after the shares', so that the summary counts them to the program.
    add_test(NAME ${target}.${test} COMMAND ${target} --gtest_filter=${test} --gtest_output=xml:${results}/${target}.${report}.xml)
    set_tests_properties(${target}.${test} PROPERTIES LABELS "${M_LABELS}" TIMEOUT 900 COST ${M_COST}
      ENVIRONMENT "${M_ENVIRONMENT}")
    math(EXPR report "${report} + 1")
    list(APPEND others ${test})
  endforeach()
  if(others)
    list(JOIN others ":" others)
    list(APPEND M_ENVIRONMENT "GTEST_FILTER=-${others}")
  endif()
  if(M_SHARDS EQUAL 1)
    add_test(NAME ${target} COMMAND ${target} --gtest_output=xml:${results}/${target}.xml)
    set_tests_properties(${target} PROPERTIES LABELS "${M_LABELS}" TIMEOUT 900 COST ${M_COST}
      ENVIRONMENT "${M_ENVIRONMENT}")
    return()
  endif()
  math(EXPR last "${M_SHARDS} - 1")
  math(EXPR cost "(${M_COST} + ${M_SHARDS} - 1) / ${M_SHARDS}")
  foreach(i RANGE ${last})
    add_test(NAME ${target}.${i} COMMAND ${target} --gtest_output=xml:${results}/${target}.${i}.xml)
    set_tests_properties(${target}.${i} PROPERTIES LABELS "${M_LABELS}" TIMEOUT 900 COST ${cost}
      ENVIRONMENT "${M_ENVIRONMENT};GTEST_TOTAL_SHARDS=${M_SHARDS};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

# tarvo_link_closure(<out> <library>...)
#   Every target a program linking the libraries links, directly or through others, the libraries
#   themselves first; a name that is not a target (a system library such as rt) is kept as it is.
function(tarvo_link_closure out)
  set(seen)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(libs ${lib} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The global checks of every module the libraries link, directly or through others: the object
# libraries tarvo_checks_<module> to link directly, so that each program takes their objects (and
# thus their registrations) whole, while each is compiled once per tree.
function(_tarvo_global_checks out)
  tarvo_link_closure(seen ${ARGN})
  file(GLOB checks CONFIGURE_DEPENDS ${TARVO_SOURCE_ROOT}/tests/support/checks/*.cpp)
  set(result)
  foreach(check IN LISTS checks)
    get_filename_component(module ${check} NAME_WE)
    if(tarvo_${module} IN_LIST seen)
      tarvo_global_check_library(${module})
      list(APPEND result tarvo_checks_${module})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# tarvo_global_check_library(<module>)
#   The object library tarvo_checks_<module> of tests/support/checks/<module>.cpp, made once: a
#   handful of lines over the module's headers, compiled without the test programs' precompiled
#   header, whose loading would cost more than the file.
function(tarvo_global_check_library module)
  if(TARGET tarvo_checks_${module})
    return()
  endif()
  # Built only for the test programs that take it.
  add_library(tarvo_checks_${module} OBJECT EXCLUDE_FROM_ALL ${TARVO_SOURCE_ROOT}/tests/support/checks/${module}.cpp)
  target_include_directories(tarvo_checks_${module} PRIVATE ${TARVO_SOURCE_ROOT}/tests)
  target_link_libraries(tarvo_checks_${module} PUBLIC tarvo_${module} PRIVATE tarvo_testcode)
endfunction()

# A tree builds and registers only the tests whose labels it runs (TARVO_TEST_LABELS; empty: all).
function(tarvo_tree_runs out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT TARVO_TEST_LABELS)
    set(${out} TRUE PARENT_SCOPE)
  endif()
  foreach(label IN LISTS ARGN)
    if(label IN_LIST TARVO_TEST_LABELS)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# A test program compiles as a few units, one for every TARVO_UNITY_BATCH sources or
# TARVO_UNITY_BYTES of source: most of a test file's time goes to the headers it shares with its
# neighbours. The units take neighbouring sources of about equal size, so that no unit of a few
# long files holds up the program. Its
# file-local names must therefore be unique within the program. GCC's warning about a type in a
# header using an anonymous namespace would name every fixture of a unit, since the test files are
# headers there. A module library compiles in units of TARVO_MODULE_UNITY_BATCH sources, so its
# sources' file-local names must be unique within the library; 16 sources a unit took less compile
# time of a clean tree than 8 or none. A test program's units are large for the same reason: two
# units of 16 sources took a fifth less time than four of 8, and units of up to 40 sources and
# 600 kB, one for most programs, a sixth less again in the sanitizer tree; the many programs keep
# CI's two cores busy.
set(TARVO_MODULE_UNITY_BATCH 16 CACHE STRING "Sources per unit of a module library's unity build (0: one unit per source)")
set(TARVO_UNITY_BATCH 40 CACHE STRING "Sources per unit of a test program's unity build (0: one unit per source)")
set(TARVO_UNITY_BYTES 600000 CACHE STRING "Most bytes of source a test program's unit takes, unless a single file is longer")
function(_tarvo_unity target)
  if(NOT TARVO_UNITY_BATCH GREATER 0)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(units)
  set(sizes)
  set(total 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE path)
    file(SIZE ${path} size)
    list(APPEND units ${source})
    list(APPEND sizes ${size})
    math(EXPR total "${total} + ${size}")
  endforeach()
  list(LENGTH units count)
  if(count EQUAL 0)
    return()
  endif()
  # A source joins the unit in which its middle falls, the units splitting the bytes evenly.
  math(EXPR unit_count "(${count} + ${TARVO_UNITY_BATCH} - 1) / ${TARVO_UNITY_BATCH}")
  math(EXPR by_size "(${total} + ${TARVO_UNITY_BYTES} - 1) / ${TARVO_UNITY_BYTES}")
  if(by_size GREATER unit_count)
    set(unit_count ${by_size})
  endif()
  set(before 0)
  foreach(source size IN ZIP_LISTS units sizes)
    math(EXPR unit "(${before} + ${size} / 2) * ${unit_count} / (${total} + 1)")
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${target}_${unit})
    math(EXPR before "${before} + ${size}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# A generator that runs at build time compiles without the sanitizers and optimised, whatever the
# tree: its output is checked by the tests, and it is built and run in every tree.
function(tarvo_generator target)
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(options AND TARVO_SANITIZE_OPTIONS)
    list(REMOVE_ITEM options ${TARVO_SANITIZE_OPTIONS})
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
  endif()
  target_compile_options(${target} PRIVATE -O1 -g0)
endfunction()

# The per-pixel loops of the screen layers and of the simulated camera compile at -O1 in the
# sanitizer tree, every check kept: each camera frame passes them over the whole video window, and
# at -O0 they took half of that tree's test time. Such a file leaves its module's unity batches.
function(tarvo_pixel_loops)
  if(TARVO_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O1)
  endif()
endfunction()

# The test programs' own code in an optimised tree compiles at TARVO_TEST_OPTIMIZE: it drives the
# product code, which keeps the tree's level, and at -O0 compiles in a quarter less time than at -O1
# with the same test times (the block-heap tree's programs spend theirs in the product code). The
# Debug tree keeps -O0 for it too.
set(TARVO_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation of the test code in an optimised tree (empty: the tree's own)")
add_library(tarvo_testcode INTERFACE)
if(TARVO_TEST_OPTIMIZE)
  target_compile_options(tarvo_testcode INTERFACE $<$<NOT:$<CONFIG:Debug>>:${TARVO_TEST_OPTIMIZE}>)
endif()
# In the sanitizer tree the test code keeps the checks of every heap and global access and of
# undefined behaviour, but not the red zones around its own locals: a test body's many
# temporaries made them a quarter of its compile time. Nor does it check each of its pointers for
# null and alignment and each object it uses for its dynamic type: a check at every member access
# of a test body, they made a third of its compile time and half its object code, while a null
# pointer still faults under AddressSanitizer and the product code checks its own objects. The
# product code keeps them all.
option(TARVO_TEST_LEAN_SANITIZE "Test code without the stack checks of AddressSanitizer and the pointer checks of UBSan" ON)
if(TARVO_SANITIZE AND TARVO_TEST_LEAN_SANITIZE)
  target_compile_options(tarvo_testcode INTERFACE -fno-sanitize-address-use-after-scope
    $<IF:$<CXX_COMPILER_ID:GNU>,--param=asan-stack=0,SHELL:-mllvm -asan-stack=0> -fno-sanitize=vptr,null,alignment)
endif()

# GoogleTest is read once per tree: every test program reuses this precompiled header.
if(TARGET GTest::gtest)
  add_library(tarvo_testpch STATIC ${TARVO_SOURCE_ROOT}/tests/support/Precompiled.cpp)
  target_link_libraries(tarvo_testpch PUBLIC GTest::gtest tarvo_config tarvo_testcode)
  target_precompile_headers(tarvo_testpch PRIVATE <gtest/gtest.h> <cstdint> <cstring> <string> <vector>)
  # The foundation's and the bus's headers, which nearly every test reads, as well.
  set(TARVO_TEST_PCH_PROJECT ON CACHE BOOL "The test programs' precompiled header holds the most read project headers")
  if(TARVO_TEST_PCH_PROJECT)
    target_include_directories(tarvo_testpch PRIVATE ${TARVO_SOURCE_ROOT}/src ${TARVO_SOURCE_ROOT})
    set(headers containers/CountPtr.h string/String.h module/ParamList.h module/CommandBus.h module/OtLog.h)
    list(TRANSFORM headers PREPEND ${TARVO_SOURCE_ROOT}/src/)
    target_precompile_headers(tarvo_testpch PRIVATE ${headers})
  endif()
endif()

# Settings every target shares.
add_library(tarvo_config INTERFACE)
target_compile_definitions(tarvo_config INTERFACE TARVO_HEAP_MB=${TARVO_HEAP_MB})
if(TARVO_BLOCK_HEAP)
  target_compile_definitions(tarvo_config INTERFACE TARVO_BLOCK_HEAP=1)
endif()
if(TARVO_ASSERTS)
  target_compile_definitions(tarvo_config INTERFACE TARVO_ASSERTS=1)
endif()
