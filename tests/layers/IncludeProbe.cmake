# Compiles one line, #include <HEADER>, with the include paths a library of the tree is built
# with, and checks the outcome: EXPECT=found needs a clean compile; EXPECT=missing needs a
# failure that names HEADER as not found, so that no other fault can pass for it.
#   cmake -DCOMPILER=... -DINCLUDES="dir|dir" -DHEADER=app/App.h -DEXPECT=missing
#         -DWORK=dir -P IncludeProbe.cmake
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only -fPIC)
foreach(d IN LISTS dirs)
  list(APPEND flags -I${d})
endforeach()
file(MAKE_DIRECTORY ${WORK})
string(MAKE_C_IDENTIFIER "${HEADER}" name)
set(source ${WORK}/${name}.cpp)
file(WRITE ${source} "#include <${HEADER}>\n")
execute_process(COMMAND ${COMPILER} ${flags} ${source}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "found")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile with these include paths:\n${err}")
  endif()
elseif(EXPECT STREQUAL "missing")
  if(rc EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiled, but the layer may not include it")
  endif()
  string(FIND "${err}" "${HEADER}" named)
  if(named EQUAL -1 OR NOT err MATCHES "No such file or directory|file not found")
    message(FATAL_ERROR "the compile failed, but not for want of ${HEADER}:\n${err}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is found or missing, not '${EXPECT}'")
endif()
message(STATUS "${HEADER}: ${EXPECT}, as it should be")
