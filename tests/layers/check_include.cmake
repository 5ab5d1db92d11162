# Compiles one line, `#include "<HEADER>"`, with the include roots that a layer
# sees, and checks the outcome: EXPECT=ok must compile, EXPECT=missing must fail
# because the header cannot be found from that layer.
# Variables: COMPILER, ROOTS (a ;-list of include roots), HEADER, EXPECT, WORK.
file(MAKE_DIRECTORY ${WORK})
string(MAKE_C_IDENTIFIER "${HEADER}" id)
set(source ${WORK}/${id}.cpp)
file(WRITE ${source} "#include \"${HEADER}\"\n")
set(flags -std=c++20 -fsyntax-only)
foreach(root ${ROOTS})
  list(APPEND flags -I${root})
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${source}
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECT STREQUAL "ok")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" should compile from this layer:\n${errors}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" compiled from a layer that must not see it")
  endif()
  string(FIND "${errors}" "${HEADER}: No such file" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "\"${HEADER}\" failed for another reason than a missing arrow:\n${errors}")
  endif()
endif()
