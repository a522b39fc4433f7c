# pawbolt_suite_tests(target LABEL label WEIGHT n) registers a GoogleTest program
# with ctest one test suite to a process ("Suite.*"), where gtest_discover_tests would start one
# process per test. The suites of the scene tests build the same scene in every test, and one
# process lets the templates parsed for the first serve the rest (TemplateLibrary::SetSharedParses);
# the sanitizers' start, the static registrations and the heap's first pages are paid once a suite.
# A failure still names its test: ctest --output-on-failure prints the suite's output, each test's
# "[  FAILED  ]" line among it. Like gtest_discover_tests, the list is read from the program after
# each link, so a new test needs no edit here. COST (the order a fresh build folder starts them in,
# costliest first) is the suite's seconds in suite_seconds.txt, or its number of tests times WEIGHT.
function(pawbolt_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 S "" "LABEL;WEIGHT" "")
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD BYPRODUCTS ${ctest_file}
    COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${target}>" -D "OUT=${ctest_file}"
            -D "LABEL=${S_LABEL}" -D "WEIGHT=${S_WEIGHT}" -D "COSTS=${PAWBOLT_SUITE_SECONDS}"
            -P ${PAWBOLT_SUITES_SCRIPT}
    VERBATIM)
  # Included by ctest when it reads the folder's tests; a program not built yet has no suites.
  file(WRITE ${include_file} "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n"
                             "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
set(PAWBOLT_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_suites_list.cmake)
set(PAWBOLT_SUITE_SECONDS ${CMAKE_CURRENT_LIST_DIR}/suite_seconds.txt)
