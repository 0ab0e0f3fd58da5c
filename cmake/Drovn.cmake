# drovn_library(NAME SOURCES src... [DEPS lib...])
#   A subsystem library; sources are included as "<folder>/<file>.h" from the repository root.
function(drovn_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# drovn_test(NAME SOURCES src... [DEPS lib...] [LABELS label...] [COST n])
#   A GoogleTest executable whose tests carry the labels. Each of its test suites is a CTest test
#   ("NAME:Suite") that runs the suite's tests in one process (cmake/DrovnSuites.cmake), but in a
#   program labelled window or given a COST every test case is a CTest test of its own: window
#   tests are dealt one by one to the virtual displays, and long tests spread over the cores.
#   Tests run from the repository root so that they can read the bundled data.
#   COST marks a program of long tests: ctest starts the tests of a higher cost first where it
#   has kept no times of its own yet (a fresh build), so that they do not start last.
#   Nothing without DROVN_TESTS (the cross builds).
function(drovn_test name)
  if(NOT DROVN_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "COST" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  drovn_label_target(${name} ${ARG_LABELS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(environment "")
  if(DROVN_TSAN)
    set(environment "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")
  endif()
  if(ARG_COST OR "window" IN_LIST ARG_LABELS)
    # The properties reach ctest as one flat list of names and values: an empty or a second label
    # would shift every name after it onto a value.
    list(LENGTH ARG_LABELS label_count)
    if(label_count GREATER 1)
      message(FATAL_ERROR "drovn_test(${name}): a program of one CTest test a test case takes one label")
    endif()
    set(properties "")
    if(ARG_LABELS)
      list(APPEND properties LABELS ${ARG_LABELS})
    endif()
    if(ARG_COST)
      list(APPEND properties COST ${ARG_COST})
    endif()
    if(environment)
      list(APPEND properties ENVIRONMENT "${environment}")
    endif()
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      PROPERTIES ${properties}
      DISCOVERY_TIMEOUT 60)
    return()
  endif()
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  string(REPLACE ";" "," labels "${ARG_LABELS}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=${name} -D EXECUTABLE=$<TARGET_FILE:${name}>
            -D WORKING_DIRECTORY=${PROJECT_SOURCE_DIR} -D OUTPUT=${suites}
            "-DLABELS=${labels}" "-DENVIRONMENT=${environment}"
            -P ${PROJECT_SOURCE_DIR}/cmake/DrovnSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  # ctest reads the suites once the program is built; before, one test says it is not.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# drovn_benchmark(NAME SOURCES src... [DEPS lib...])
#   A Google Benchmark executable; it links the allocation counter so that a benchmark
#   can report allocations per iteration. The target `benchmarks` builds them all.
function(drovn_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} drovn_bench_support benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${name})
endfunction()

# drovn_subsystem(NAME [DEPS lib...] [TEST_DEPS lib...] [TEST_LABELS label...])
#   The usual shape of a subsystem folder: every .cpp below it (tests excepted) forms the
#   library NAME; tests/*_test.cpp form NAME_tests (carrying TEST_LABELS, e.g. "threads" for
#   the thread-sanitizer run), and tests/*_determinism_test.cpp form
#   NAME_determinism_tests, labelled "determinism" so that the optimised build runs them too.
#   tests/support/*.cpp form the library NAME_test_support that both link, and that the tests
#   of other folders link to reuse these helpers.
#   A subfolder with a CMakeLists.txt of its own is a library of its own and is left out.
function(drovn_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;TEST_LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  file(GLOB_RECURSE own_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(lists IN LISTS own_lists)
    get_filename_component(subdir ${lists} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${subdir}/")
  endforeach()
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
  set(support_library "")
  if(support AND DROVN_TESTS AND (tests OR golden))
    # Compiled once for both test programs and for the tests of other folders that link it.
    set(support_library ${name}_test_support)
    drovn_library(${support_library} SOURCES ${support}
                  DEPS ${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock)
  endif()
  if(tests)
    drovn_test(${name}_tests SOURCES ${tests} DEPS ${name} ${support_library} ${ARG_TEST_DEPS}
               LABELS ${ARG_TEST_LABELS})
  endif()
  if(golden)
    drovn_test(${name}_determinism_tests SOURCES ${golden} DEPS ${name} ${support_library} ${ARG_TEST_DEPS}
               LABELS determinism)
  endif()
endfunction()

# drovn_fuzz_target(NAME SOURCES src... [DEPS lib...] CORPUS dir [RUNS n])
#   A libFuzzer harness (its sources define LLVMFuzzerTestOneInput). In the fuzz build
#   (DROVN_FUZZ, clang) it is a fuzzer run by CTest for a fixed number of iterations with a
#   fixed seed on its seed corpus, labelled "fuzz"; in every other build the same harness is
#   linked with a small driver that replays each file of the corpus once, as a plain test.
#   Nothing without DROVN_TESTS.
option(DROVN_FUZZ "Build the fuzz harnesses as libFuzzer fuzzers (clang only)" OFF)
function(drovn_fuzz_target name)
  if(NOT DROVN_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS;RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(DROVN_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # libFuzzer writes the inputs it finds into its first corpus folder: a scratch folder in
    # the build tree, so that a fuzz run never writes into the sources. It is emptied before
    # each run, which thus starts from the seed corpus alone and does the same work every time
    # (otherwise every run would first replay all that the runs before it found).
    set(scratch ${CMAKE_BINARY_DIR}/fuzz/${name}.found)
    add_test(NAME ${name}.scratch
             COMMAND sh -c "rm -rf \"$0\" && mkdir \"$0\"" ${scratch})
    set_tests_properties(${name}.scratch PROPERTIES LABELS fuzz FIXTURES_SETUP ${name}.scratch)
    add_test(NAME ${name}
             COMMAND ${name} -runs=${ARG_RUNS} -seed=1 -max_len=65536 ${scratch} ${ARG_CORPUS}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS fuzz FIXTURES_REQUIRED ${name}.scratch)
    drovn_label_target(${name} fuzz)
  else()
    target_link_libraries(${name} PRIVATE drovn_fuzz_replay)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
    set_tests_properties(${name} PROPERTIES LABELS fuzz-corpus)
  endif()
endfunction()

# drovn_label_target(TARGET label...): TARGET holds tests of these labels (see drovn_label_targets).
function(drovn_label_target target)
  foreach(label IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY DROVN_LABEL_TARGETS_${label} ${target})
  endforeach()
endfunction()

# drovn_label_targets(label...): for each label, a target <label>_tests that builds every test
# program holding tests of that label (nothing when none does), so that a build can make just
# what `ctest -L <label>` runs.
function(drovn_label_targets)
  foreach(label IN LISTS ARGN)
    add_custom_target(${label}_tests)
    get_property(targets GLOBAL PROPERTY DROVN_LABEL_TARGETS_${label})
    if(targets)
      add_dependencies(${label}_tests ${targets})
    endif()
  endforeach()
endfunction()

# drovn_check_subdirs(dir...): stops the configure at a folder with a CMakeLists.txt that is
# neither one of the folders named nor inside one of them, so that no folder is left out of the
# build unnoticed.
function(drovn_check_subdirs)
  file(GLOB lists RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/*/CMakeLists.txt ${PROJECT_SOURCE_DIR}/*/*/CMakeLists.txt)
  foreach(file IN LISTS lists)
    get_filename_component(dir ${file} DIRECTORY)
    if(dir MATCHES "^(build|\\.)")
      continue()
    endif()
    set(named FALSE)
    foreach(known IN LISTS ARGN)
      if(dir STREQUAL known OR dir MATCHES "^${known}/")
        set(named TRUE)
      endif()
    endforeach()
    if(NOT named)
      message(FATAL_ERROR "${dir}/ has a CMakeLists.txt but is not in DROVN_SUBDIRS (CMakeLists.txt)")
    endif()
  endforeach()
endfunction()

# drovn_unity_builds(): compiles the C++ sources of every target of the project in batches, each
# batch one translation unit that includes its files (a unity build): the headers are parsed and
# the templates they share are instantiated and compiled once per batch rather than once per file,
# which is most of a sanitized compile. Called once, after every folder is added, so that it sees
# every target and every source added to one; new files join a batch at the next configure (the
# sources are globbed with CONFIGURE_DEPENDS). Each batch includes its files by paths relative to
# the batch file, so that two copies of the tree at different places (worktrees, clones) produce
# the same batch files and share the compiler cache (the profiled builds include them by absolute
# path). Files of one batch share a translation unit: two of them must not define the same name in
# an anonymous namespace or as static (the compiler says so); rename one. A file whose headers
# must not reach the others (a system header's macros) is kept out of the batches with the source
# property SKIP_UNITY_BUILD_INCLUSION. DROVN_UNITY=OFF compiles every file on its own (quicker to rebuild one
# edited file); DROVN_UNITY_BATCH is how many files a batch holds at most.
option(DROVN_UNITY "Compile the sources in batches (unity builds)" ON)
set(DROVN_UNITY_BATCH 8 CACHE STRING "How many source files a unity batch holds at most")
set_property(GLOBAL PROPERTY DROVN_NO_UNITY_TARGETS "")

# drovn_no_unity(TARGET...): these targets compile every file on its own.
function(drovn_no_unity)
  set_property(GLOBAL APPEND PROPERTY DROVN_NO_UNITY_TARGETS ${ARGN})
endfunction()

function(_drovn_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _drovn_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(drovn_unity_builds)
  if(NOT DROVN_UNITY)
    return()
  endif()
  get_property(excluded GLOBAL PROPERTY DROVN_NO_UNITY_TARGETS)
  _drovn_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target IN_LIST excluded)
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source_dir}" NORMALIZE ours)
    if(NOT ours)
      continue()  # GoogleTest built from its sources
    endif()
    get_target_property(sources ${target} SOURCES)
    set(batched "")
    set(kept "")
    foreach(source IN LISTS sources)
      set(own_unit OFF)
      if(source MATCHES "\\.cpp$" AND NOT source MATCHES "\\$<")
        get_source_file_property(own_unit ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      endif()
      if(source MATCHES "\\.cpp$" AND NOT source MATCHES "\\$<" AND NOT own_unit)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE file)
        list(APPEND batched ${file})
      else()
        list(APPEND kept ${source})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES batched)
    list(LENGTH batched count)
    if(count LESS 2)
      continue()
    endif()
    list(SORT batched)
    set(unity_dir ${CMAKE_BINARY_DIR}/unity/${target})
    set(units "")
    set(index 0)
    set(content "")
    set(in_batch 0)
    foreach(file IN LISTS batched)
      if(drovn_profiled)
        # A function's counts are found by its file's path as the compiler saw it: the same from
        # the training build's directory and the optimised build's.
        set(relative ${file})
      else()
        file(RELATIVE_PATH relative ${unity_dir} ${file})
      endif()
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL DROVN_UNITY_BATCH)
        _drovn_write_unit(${unity_dir} ${index} "${content}" unit)
        list(APPEND units ${unit})
        math(EXPR index "${index} + 1")
        set(content "")
        set(in_batch 0)
      endif()
    endforeach()
    if(in_batch GREATER 0)
      _drovn_write_unit(${unity_dir} ${index} "${content}" unit)
      list(APPEND units ${unit})
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${units})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ takes every file after the first of a batch for a header, and warns of a class that
      # holds a type of the file's anonymous namespace as it would in a header.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()

# Writes one batch file, leaving it untouched when its text is the same (no rebuild).
function(_drovn_write_unit dir index content out)
  set(unit ${dir}/unity_${index}.cpp)
  set(text "// Generated by drovn_unity_builds (cmake/Drovn.cmake): one translation unit of these files.\n${content}")
  if(EXISTS ${unit})
    file(READ ${unit} old)
    if(old STREQUAL text)
      set(${out} ${unit} PARENT_SCOPE)
      return()
    endif()
  endif()
  file(WRITE ${unit} "${text}")
  set(${out} ${unit} PARENT_SCOPE)
endfunction()
