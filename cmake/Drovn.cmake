# drovn_library(NAME SOURCES src... [DEPS lib...])
#   A subsystem library; sources are included as "<folder>/<file>.h" from the repository root.
function(drovn_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# drovn_test(NAME SOURCES src... [DEPS lib...] [LABELS label...])
#   A GoogleTest executable; every test case becomes a CTest test carrying the labels.
#   Tests run from the repository root so that they can read the bundled data.
function(drovn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# drovn_benchmark(NAME SOURCES src... [DEPS lib...])
#   A Google Benchmark executable; it links the allocation counter so that a benchmark
#   can report allocations per iteration.
function(drovn_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} drovn_bench_support benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# drovn_subsystem(NAME [DEPS lib...] [TEST_DEPS lib...])
#   The usual shape of a subsystem folder: every .cpp below it (tests excepted) forms the
#   library NAME; tests/*_test.cpp form NAME_tests, and tests/*_determinism_test.cpp form
#   NAME_determinism_tests, labelled "determinism" so that the optimised build runs them too.
function(drovn_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  if(sources)
    drovn_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  file(GLOB golden CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_determinism_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  if(golden)
    list(REMOVE_ITEM tests ${golden})
  endif()
  if(tests)
    drovn_test(${name}_tests SOURCES ${tests} ${support} DEPS ${name} ${ARG_TEST_DEPS})
  endif()
  if(golden)
    drovn_test(${name}_determinism_tests SOURCES ${golden} ${support} DEPS ${name} ${ARG_TEST_DEPS}
               LABELS determinism)
  endif()
endfunction()
