# Configures and builds the planted tree; fails unless every planted fault is refused with the
# message naming it and the sound module builds.

function(run_step expect_ok pattern)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "expected success of '${ARGN}':\n${text}")
  endif()
  if(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "expected a refusal of '${ARGN}':\n${text}")
  endif()
  if(pattern AND NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "expected '${pattern}' from '${ARGN}':\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
set(configure ${CMAKE_COMMAND} -S ${PLANTED} -B ${WORK} -G ${GENERATOR} -DTARVO_REPO=${REPO}
    -DCMAKE_CXX_COMPILER_LAUNCHER=)
run_step(TRUE "" ${configure})
run_step(TRUE "" ${CMAKE_COMMAND} --build ${WORK} --target tarvo_top)
run_step(FALSE "Upward.cpp:1: includes \"top/Top.h\": top lies above upward"
         ${CMAKE_COMMAND} --build ${WORK} --target tarvo_upward)
run_step(FALSE "Undeclared.h:2: includes \"base/Base.h\": undeclared does not declare base"
         ${CMAKE_COMMAND} --build ${WORK} --target tarvo_undeclared)
# base asks top through its service, as a lower module does; caller lies above top and must call it.
run_step(TRUE "" ${CMAKE_COMMAND} --build ${WORK} --target tarvo_base)
run_step(TRUE "" ${CMAKE_COMMAND} --build ${WORK} --target tarvo_asker)
# Each form of use is refused: a call, a call of the qualified name, a reference held from the
# accessor, one taken in braces, a pointer taken, a call split over two lines, the service handed
# to a function, and a call in the file the configuration made.
foreach(place Caller.cpp:3 Caller.cpp:4 Caller.cpp:7 Caller.cpp:12 Caller.cpp:18 Caller.cpp:24 Caller.cpp:28
              generated/CallerMade.inc:1)
  run_step(FALSE "${place}: calls chime\\(\\), the service of top, which does not lie above caller"
           ${CMAKE_COMMAND} --build ${WORK} --target tarvo_caller)
endforeach()
# base's call and held's reference each close a cycle with top: three modules where the planted
# limits, which leave the reference out, allow two. base's made file asks top once more. asker names
# a command of top's that a lower module's header files, which only the bus's figures count.
set(components ${PYTHON} ${REPO}/tools/layercheck/layercheck.py --table ${WORK}/layers.txt --root ${PLANTED}/src
    --components --limits ${PLANTED}/limits.txt --generated ${WORK}/src --generated ${WORK}/generated)
foreach(figure "folders-in-cycles is 3, above the stored maximum 2" "largest-cycle is 3, above the stored maximum 2"
               "two-way-pairs is 2, above the stored maximum 1" "upward-call-sites is 3, above the stored maximum 1"
               "bus-largest-cycle is 4, above the stored maximum 3" "bus-upward-asks is 1, above the stored maximum 0"
               "bus-downward-commands is 3, above the stored maximum 0")
  run_step(FALSE "${figure}" ${components})
endforeach()
run_step(FALSE "caller sends a command of top down the bus at 3: src/caller/Caller.cpp:32 cmd::kChimeTest, src/caller/Caller.cpp:37 cmd::kChimeTest, src/caller/Caller.cpp:41 cmd::kChimeTest"
         ${components} --detail)

# Configured again in the same tree, which spares the compiler checks.
run_step(FALSE "Module upward uses top, which does not lie below it" ${configure} -DPLANT_UPWARD_USE=ON)
file(REMOVE_RECURSE ${WORK})
