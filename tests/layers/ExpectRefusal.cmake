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
  set(last_text "${text}" PARENT_SCOPE)
endfunction()

# The last step's output holds none of the patterns.
function(expect_none)
  foreach(pattern IN LISTS ARGN)
    if(last_text MATCHES "${pattern}")
      message(FATAL_ERROR "did not expect '${pattern}':\n${last_text}")
    endif()
  endforeach()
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
# to a function, a call in the file the configuration made, a space before the call, a function
# pointer taken by address and by name, the accessor named in a macro and handed to std::invoke.
# The member, parameter, local and other namespace's function of the same name are no use: 13 in all.
set(caller_uses Caller.cpp:3 Caller.cpp:4 Caller.cpp:7 Caller.cpp:12 Caller.cpp:18 Caller.cpp:24 Caller.cpp:28
    generated/CallerMade.inc:1 Caller.cpp:47 Caller.cpp:49 Caller.cpp:50 Caller.cpp:51 Caller.cpp:53)
set(caller_message "uses chime\\(\\), the service of top, which does not lie above caller: call top directly \\(13 such uses")
foreach(place IN LISTS caller_uses)
  run_step(FALSE "${place}: ${caller_message}" ${CMAKE_COMMAND} --build ${WORK} --target tarvo_caller)
endforeach()
# A header of top named by a relative path, one of its own by a name found beside it, and a
# function of top declared with no include.
set(relative_faults "Relative.cpp:1: includes \"../top/Top.h\" by a relative path, a header of top"
    "Relative.cpp:1: includes \"../top/Top.h\": top lies above relative"
    "Relative.cpp:5: includes \"Sibling.h\" by a name found beside it, a header of relative: name it from the module folders \\(\"relative/Sibling.h\"\\)")
foreach(fault IN LISTS relative_faults)
  run_step(FALSE "${fault}" ${CMAKE_COMMAND} --build ${WORK} --target tarvo_relative)
endforeach()
set(declarer_fault "Declarer.cpp:2: declares topSum\\(\\), a function of top, which lies above declarer")
run_step(FALSE "${declarer_fault}" ${CMAKE_COMMAND} --build ${WORK} --target tarvo_declarer)
# Its own functions declared before their definitions and one of base's, below it, are no fault.
expect_none("declares declarerTwice" "declares baseTwice")
# top's header included through a macro: defined in the file, in a header of its own in brackets,
# through a second macro; one the command line defines cannot be read and is refused as such. The
# macro naming a header of a module macro declares is no fault.
set(macro_faults "Macro.cpp:6: includes \"top/Top.h\" through the macro MACRO_TOP: top lies above macro"
    "Macro.cpp:7: includes <top/Top.h> through the macro MACRO_TOP_ANGLED: top lies above macro"
    "Macro.cpp:9: includes <top/Top.h> through the macro MACRO_CHAIN: top lies above macro"
    "Macro.cpp:10: includes through the macro MACRO_FROM_FLAGS, which the check cannot read as a header \\(no definition of MACRO_FROM_FLAGS")
foreach(fault IN LISTS macro_faults)
  run_step(FALSE "${fault}" ${CMAKE_COMMAND} --build ${WORK} --target tarvo_macro)
endforeach()
expect_none("Macro.cpp:11" "MACRO_OWN" "Chime.h")
# top's functions declared through a function type: an alias by using, an alias of it, a decltype
# and, at block scope, a typedef. Its own function, one of base's and a pointer are no fault.
set(alias_faults
    "Alias.cpp:7: declares topSum\\(\\) through the function type AliasFn, a function of top, which lies above alias"
    "Alias.cpp:8: declares topTwice\\(\\) through the function type AliasChain, a function of top"
    "Alias.cpp:9: declares topThrice\\(\\) through a function type, a function of top"
    "Alias.cpp:12: declares topFour\\(\\) through the function type AliasTypedef, a function of top")
foreach(fault IN LISTS alias_faults)
  run_step(FALSE "${fault}" ${CMAKE_COMMAND} --build ${WORK} --target tarvo_alias)
endforeach()
expect_none("declares aliasOwn" "declares baseTwice" "Alias.cpp:1[7-9]" "Alias.cpp:20")
# The whole tree at once refuses the same.
set(all ${PYTHON} ${REPO}/tools/layercheck/layercheck.py --table ${WORK}/layers.txt --root ${PLANTED}/src --all
    --limits ${PLANTED}/limits.txt --generated ${WORK}/src --generated ${WORK}/generated
    --includes ${WORK}/layer-includes.txt)
foreach(place IN LISTS caller_uses)
  run_step(FALSE "${place}: ${caller_message}" ${all})
endforeach()
foreach(fault IN LISTS relative_faults declarer_fault macro_faults alias_faults)
  run_step(FALSE "${fault}" ${all})
endforeach()
expect_none("declares declarerTwice" "declares baseTwice" "Macro.cpp:11" "declares aliasOwn" "Alias.cpp:20")
# base's call and held's reference each close a cycle with top: three modules where the planted
# limits, which leave the reference out, allow two. base's made file asks top once more, and held
# five times more in the other spellings. asker names a command of top's that a lower module's
# header files, which only the bus's figures count; so do relative's and declarer's, which top
# names, and which reach top by a relative include and a declaration.
set(components ${PYTHON} ${REPO}/tools/layercheck/layercheck.py --table ${WORK}/layers.txt --root ${PLANTED}/src
    --components --generated ${WORK}/src --generated ${WORK}/generated --includes ${WORK}/layer-includes.txt)
# The allowances too: a line under no comment, a line allowing calls its caller does not make, and
# their sum above its stored maximum.
foreach(figure "folders-in-cycles is 3, above the stored maximum 2" "largest-cycle is 3, above the stored maximum 2"
               "two-way-pairs is 2, above the stored maximum 1" "upward-call-sites is 8, above the stored maximum 1"
               "bus-largest-cycle is 6, above the stored maximum 3" "bus-upward-asks is 1, above the stored maximum 0"
               "bus-downward-commands is 3, above the stored maximum 0"
               "limits.txt:19: upward-call held top 1 stands under no comment that gives its reason"
               "limits.txt:19: upward-call held top allows 1 call where held makes 0: take the line out"
               "upward-call-allowances is 3, above the stored maximum 1: an allowance rose")
  run_step(FALSE "${figure}" ${components} --limits ${PLANTED}/limits.txt)
endforeach()
expect_none("limits.txt:15")
# Allowances that fell: a line above its caller's uses is refused, their sum below its maximum asks
# for the lower figure; a line the check cannot read is refused.
file(READ ${PLANTED}/limits.txt planted_limits)
string(REPLACE "upward-call caller top 2" "upward-call caller top 14" planted_limits "${planted_limits}")
string(REPLACE "upward-call-allowances 1" "upward-call-allowances 40" planted_limits "${planted_limits}")
string(REPLACE "upward-call held top 1\n" "upward-call caller\n" planted_limits "${planted_limits}")
file(WRITE ${WORK}/fallen/limits.txt "${planted_limits}")
foreach(line "limits.txt:15: upward-call caller top allows 14 calls where caller makes 13: lower it to 13"
             "upward-call-allowances fell to 14: lower its stored maximum \\(40\\) to keep it there"
             "limits.txt:19: \"upward-call caller\" reads as no figure and no allowance")
  run_step(FALSE "${line}" ${components} --limits ${WORK}/fallen/limits.txt)
endforeach()
expect_none("upward-call-allowances is")
foreach(line "caller sends a command of top down the bus at 3: src/caller/Caller.cpp:32 cmd::kChimeTest, src/caller/Caller.cpp:37 cmd::kChimeTest, src/caller/Caller.cpp:41 cmd::kChimeTest"
             "held asks top at 6: src/held/Held.cpp:8 chime\\(\\), src/held/Held.cpp:14 chime\\(\\), src/held/Held.cpp:16 chime\\(\\), src/held/Held.cpp:17 chime\\(\\), src/held/Held.cpp:18 chime\\(\\), src/held/Held.cpp:20 chime\\(\\)\n"
             "with the bus, both ways: relative top" "with the bus, both ways: declarer top")
  run_step(FALSE "${line}" ${components} --limits ${PLANTED}/limits.txt --detail)
endforeach()

# Configured again in the same tree, which spares the compiler checks.
run_step(FALSE "Module upward uses top, which does not lie below it" ${configure} -DPLANT_UPWARD_USE=ON)
file(REMOVE_RECURSE ${WORK})
