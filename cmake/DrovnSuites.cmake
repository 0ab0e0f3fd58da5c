# Run as a script after a test program is linked: lists its tests and writes OUTPUT, the ctest
# lines that run each of its test suites as one test ("program:Suite", the program run with
# --gtest_filter=Suite.*). A suite's tests share one process, as GoogleTest runs them anyway: a
# sanitized program takes a fifth of a second to start and to check for leaks at its exit, more
# than most of its tests take to run.
#
#   -D PROGRAM=name -D EXECUTABLE=path -D WORKING_DIRECTORY=dir -D OUTPUT=file
#   -D LABELS=a,b -D ENVIRONMENT=VAR=value (optional)

foreach(required PROGRAM EXECUTABLE WORKING_DIRECTORY OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "DrovnSuites.cmake: ${required} is not set")
  endif()
endforeach()

execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}${listing}")
endif()

# A suite is a line that starts in the first column and ends in a dot, perhaps followed by a
# comment ("Typed/0.  # TypeParam = int"); its tests are the indented lines below it. GoogleTest
# leaves out the tests whose names start with DISABLED_ unless asked, as here.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()

# A suite all of whose tests skip themselves is skipped; one that skips only some passes, and
# scripts/test names the skipped ones with their reasons, from ctest's JUnit report.
set(skipped [==[\[  PASSED  \] 0 tests\.]==])
set(text "")
foreach(suite IN LISTS suites)
  if(suite MATCHES "^DISABLED_")
    continue()
  endif()
  set(test "${PROGRAM}:${suite}")
  string(APPEND text
    "add_test([==[${test}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " SKIP_REGULAR_EXPRESSION [==[${skipped}]==]")
  if(LABELS)
    string(REPLACE "," ";" labels "${LABELS}")
    string(APPEND text " LABELS [==[${labels}]==]")
  endif()
  if(ENVIRONMENT)
    string(APPEND text " ENVIRONMENT [==[${ENVIRONMENT}]==]")
  endif()
  string(APPEND text ")\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
