# Runs a test program that must fail in one stated way, for the tests that
# check that a check fails: it passes only when the program exits with the
# code given (1: a failed check), its output matches the pattern given, and
# no sanitizer reported anything on the way. A pattern alone would also pass
# on a crash, a sanitizer report or an abort that happened to print it.
#
# With -DEXPECT_REPORT=ON the failure expected is a sanitizer's: any failing
# status (a sanitizer aborts or exits with its own code) and the report as
# the pattern.
#
#   cmake -DEXPECT_EXIT=1 "-DEXPECT_OUTPUT=<regex>" -P run_expecting_failure.cmake -- <program> <arguments…>
#   cmake -DEXPECT_REPORT=ON "-DEXPECT_OUTPUT=<report regex>" -P run_expecting_failure.cmake -- <program> <arguments…>
set(command)
set(after_separator OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator ON)
  endif()
endforeach()
if(NOT command OR NOT DEFINED EXPECT_OUTPUT OR (NOT DEFINED EXPECT_EXIT AND NOT EXPECT_REPORT))
  message(FATAL_ERROR "usage: cmake -DEXPECT_EXIT=<code>|-DEXPECT_REPORT=ON -DEXPECT_OUTPUT=<regex> -P ${CMAKE_CURRENT_LIST_FILE} -- <program> <arguments>")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")

set(problems)
if(EXPECT_REPORT)
  if(status STREQUAL "0")
    list(APPEND problems "it ended with exit code 0")
  endif()
  if(NOT output MATCHES "${EXPECT_OUTPUT}")
    list(APPEND problems "no sanitizer reported \"${EXPECT_OUTPUT}\"")
  endif()
  if(problems)
    list(JOIN problems "; " text)
    message(FATAL_ERROR "The program was to be stopped by the sanitizer's report \"${EXPECT_OUTPUT}\", but ${text}.")
  endif()
  return()
endif()
if(NOT status STREQUAL "${EXPECT_EXIT}")
  list(APPEND problems "it ended with \"${status}\" instead of exit code ${EXPECT_EXIT}")
endif()
if(NOT output MATCHES "${EXPECT_OUTPUT}")
  list(APPEND problems "its output does not say \"${EXPECT_OUTPUT}\"")
endif()
foreach(report "ERROR: AddressSanitizer" "ERROR: LeakSanitizer" "runtime error: " "SUMMARY: [A-Za-z]+Sanitizer"
               "WARNING: ThreadSanitizer")
  if(output MATCHES "${report}")
    list(APPEND problems "a sanitizer reported (\"${report}\")")
  endif()
endforeach()
if(problems)
  list(JOIN problems "; " text)
  message(FATAL_ERROR "The program was to fail with exit code ${EXPECT_EXIT} saying \"${EXPECT_OUTPUT}\", but ${text}.")
endif()
