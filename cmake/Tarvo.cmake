# Helpers shared by every module, tool and test.
#
# tarvo_module(<name> [DEPS <module>...] [LIBS <library>...] [SOURCES <file>...])
#   A static library tarvo_<name> from its folder under src/. Without SOURCES it takes every .cpp of
#   the folder. DEPS name the modules it uses (without the prefix), which must lie below it in the
#   layer map (cmake/Layers.cmake); LIBS outside libraries or targets.
#
# tarvo_executable(<target> SOURCES <file>... [DEPS ...] [LIBS ...])
#   A program that takes the allocation operators (block heap or system allocator).
#
# tarvo_test(<module> [DEPS ...] [LIBS ...] [LABELS ...] [SOURCES ...] [SHARDS <n>])
#   One GoogleTest program test_<module> from tests/<module>; label "unit" unless told. Built and
#   registered only in a tree that runs one of its labels (TARVO_TEST_LABELS). The program runs
#   whole as one test of ctest (or as SHARDS tests, each a share of its tests), with the global
#   checks (tests/support/checks) of every module it links.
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
  cmake_parse_arguments(M "" "" "DEPS;LIBS;SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.S)
  endif()
  list(FILTER M_SOURCES EXCLUDE REGEX "/AllocationOperators\\.cpp$")
  _tarvo_prefixed(deps ${M_DEPS})
  if(M_SOURCES)
    add_library(tarvo_${name} STATIC ${M_SOURCES})
    target_include_directories(tarvo_${name} PUBLIC ${TARVO_SOURCE_ROOT}/src ${TARVO_SOURCE_ROOT})
    target_link_libraries(tarvo_${name} PUBLIC ${deps} ${M_LIBS} tarvo_config)
    if(TARVO_MODULE_UNITY_BATCH GREATER 0)
      set_target_properties(tarvo_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARVO_MODULE_UNITY_BATCH})
    endif()
  else()
    add_library(tarvo_${name} INTERFACE)
    target_include_directories(tarvo_${name} INTERFACE ${TARVO_SOURCE_ROOT}/src ${TARVO_SOURCE_ROOT})
    target_link_libraries(tarvo_${name} INTERFACE ${deps} ${M_LIBS} tarvo_config)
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
  cmake_parse_arguments(M "" "SHARDS" "DEPS;LIBS;LABELS;SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT M_LABELS)
    set(M_LABELS unit)
  endif()
  if(NOT M_DEPS)
    set(M_DEPS ${module})
  endif()
  list(LENGTH M_SOURCES cost)
  _tarvo_prefixed(deps ${M_DEPS})
  _tarvo_global_checks(checks ${deps} ${M_LIBS})
  # Outside the unity units, so that a program's units stay the same whichever checks it takes.
  set_source_files_properties(${checks} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  tarvo_executable(test_${module} SOURCES ${M_SOURCES} ${checks} ${TARVO_SOURCE_ROOT}/tests/support/TestMain.cpp DEPS ${M_DEPS} LIBS ${M_LIBS} GTest::gtest tarvo_testmain)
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
  tarvo_add_test_program(test_${module} SHARDS ${M_SHARDS} COST ${cost} LABELS ${M_LABELS} ENVIRONMENT "TARVO_HOME=${home}")
endfunction()

# tarvo_add_test_program(<target> [SHARDS <n>] [COST <n>] [LABELS ...] [ENVIRONMENT ...])
#   Registers a GoogleTest program with ctest as one test, or as n tests test.<i> that each run
#   one share (GoogleTest's sharding). Each writes its GoogleTest report to testresults/, which
#   scripts/test reads for the number of tests run. COST ranks the long ones first.
function(tarvo_add_test_program target)
  cmake_parse_arguments(M "" "SHARDS;COST" "LABELS;ENVIRONMENT" ${ARGN})
  if(NOT M_SHARDS)
    set(M_SHARDS 1)
  endif()
  if(NOT M_COST)
    set(M_COST 1)
  endif()
  set(results ${CMAKE_BINARY_DIR}/testresults)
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

# The global checks of every module the libraries link, directly or through others.
function(_tarvo_global_checks out)
  set(seen)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(libs ${lib} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  file(GLOB checks CONFIGURE_DEPENDS ${TARVO_SOURCE_ROOT}/tests/support/checks/*.cpp)
  set(result)
  foreach(check IN LISTS checks)
    get_filename_component(module ${check} NAME_WE)
    if(tarvo_${module} IN_LIST seen)
      list(APPEND result ${check})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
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

# A test program compiles as a few units of TARVO_UNITY_BATCH sources each: most of a test file's
# time goes to the headers it shares with its neighbours. Its file-local names must therefore be
# unique within the program. GCC's warning about a type in a header using an anonymous namespace
# would name every fixture of a unit, since the test files are headers there. A module library
# compiles the same way, so its sources' file-local names must be unique within the library; 16
# sources a unit took less compile time of a clean tree than 8 or none.
set(TARVO_MODULE_UNITY_BATCH 16 CACHE STRING "Sources per unit of a module library's unity build (0: one unit per source)")
set(TARVO_UNITY_BATCH 8 CACHE STRING "Sources per unit of a test program's unity build (0: one unit per source)")
function(_tarvo_unity target)
  if(TARVO_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARVO_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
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

# GoogleTest is read once per tree: every test program reuses this precompiled header.
if(TARGET GTest::gtest)
  add_library(tarvo_testpch STATIC ${TARVO_SOURCE_ROOT}/tests/support/Precompiled.cpp)
  target_link_libraries(tarvo_testpch PUBLIC GTest::gtest tarvo_config)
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
