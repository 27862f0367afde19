# Read by ctest (a test include file): lists the tests of a GoogleTest program and registers one
# ctest entry per suite, which runs the suite's tests in one process. A sanitized program spends
# most of a short test starting up, so a process per test made the unit tests the larger part of
# the whole run on two cores.
# Set by the including file: program, emulator (a list, may be empty), prefix, timeout (seconds
# per test, may be empty), alone (true: one entry per test instead).
execute_process(COMMAND ${emulator} ${program} --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  # A program that cannot list its tests still shows in the run, as a test that fails.
  add_test(${prefix}listing ${emulator} ${program} --gtest_list_tests)
  return()
endif()
# Parameter comments ("  # GetParam() = ...") may hold any character; only names matter here.
string(REGEX REPLACE "  +#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(counts)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    list(APPEND counts 0)
  elseif(line MATCHES "^  ([^ ]+)$" AND suites)
    if(alone)
      add_test("${prefix}${suite}.${CMAKE_MATCH_1}" ${emulator} ${program}
        "--gtest_filter=${suite}.${CMAKE_MATCH_1}")
      if(timeout)
        set_tests_properties("${prefix}${suite}.${CMAKE_MATCH_1}" PROPERTIES TIMEOUT ${timeout})
      endif()
    endif()
    list(POP_BACK counts count)
    math(EXPR count "${count} + 1")
    list(APPEND counts ${count})
  endif()
endforeach()
if(alone)
  return()
endif()
foreach(suite count IN ZIP_LISTS suites counts)
  add_test("${prefix}${suite}" ${emulator} ${program} "--gtest_filter=${suite}.*")
  if(timeout)
    math(EXPR limit "${timeout} * ${count}")
    set_tests_properties("${prefix}${suite}" PROPERTIES TIMEOUT ${limit})
  endif()
endforeach()
