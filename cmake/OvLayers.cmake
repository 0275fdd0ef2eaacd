# Unity builds compile a layer's files in batches, which costs a fraction of
# the CPU time of one compiler run per file; that keeps a cold CI build cheap
# as the engine grows. -DOV_UNITY_BUILD=OFF gives the plain per-file build
# that suits editing one file at a time.
option(OV_UNITY_BUILD "Compile each layer and test program in batches" ON)
set(OV_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")
# Test programs take larger batches: unoptimised, most of a test unit's
# compile is code generation, much of it for the same inline and template
# code (GoogleTest's assertions, the engine's containers) that every unit of
# a batch shares, so a batch of twice the files costs a good deal less than
# two.
set(OV_TEST_UNITY_BATCH_SIZE 32 CACHE STRING "Source files per unity batch of a test program")

function(ov_unity target)
  if(OV_UNITY_BUILD)
    # The batches are written once the folder's CMakeLists is done, so that
    # sources and properties given after the target is made count too.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL ov_write_unity_batches [[${target}]])")
    # g++ takes every file a batch includes for a header and warns about
    # types of anonymous namespaces used in them, which is normal in a .cpp.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# The batch files name their sources by paths relative to themselves (CMake's
# own unity files name them by absolute paths). A clone of the project
# elsewhere on the machine then writes the same batch files byte for byte,
# and ccache answers them from its direct lookup, without preprocessing
# every batch again: in a fresh clone that was most of a build's time.
#
# As with CMake's unity builds, a source is compiled on its own when it has
# SKIP_UNITY_BUILD_INCLUSION or options, definitions or include folders of
# its own, or is generated.
function(ov_write_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
  set(kept)
  set(batched)
  foreach(source IN LISTS sources)
    set(alone OFF)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cxx|cc)$")
      set(alone ON)
    else()
      get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
      foreach(property SKIP_UNITY_BUILD_INCLUSION GENERATED COMPILE_OPTIONS COMPILE_DEFINITIONS
                       COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value "${path}" ${property})
        if(value)
          set(alone ON)
        endif()
      endforeach()
    endif()
    if(alone)
      list(APPEND kept "${source}")
    else()
      list(APPEND batched "${path}")
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  get_target_property(batch_size ${target} OV_UNITY_BATCH_SIZE)
  if(NOT batch_size)
    set(batch_size ${OV_UNITY_BATCH_SIZE})
  endif()
  set(index 0)
  set(batch 0)
  set(content "")
  foreach(path IN LISTS batched)
    file(RELATIVE_PATH relative "${batch_dir}" "${path}")
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR full "${index} % ${batch_size}")
    if(full EQUAL 0 OR index EQUAL count)
      set(file "${batch_dir}/batch_${batch}.cxx")
      # Written only when it changes, so that a new configure rebuilds nothing.
      file(CONFIGURE OUTPUT "${file}" CONTENT "${content}" @ONLY)
      list(APPEND kept "${file}")
      math(EXPR batch "${batch} + 1")
      set(content "")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  # __FILE__ of a batched source names it from the project's root, as for
  # a source compiled on its own: the compiler is given the batch by its
  # absolute path, or (through ccache) by its path from the build folder.
  file(RELATIVE_PATH up "${batch_dir}" "${CMAKE_SOURCE_DIR}/")
  string(REGEX REPLACE "([^/])$" "\\1/" up "${up}")
  file(RELATIVE_PATH from_build "${CMAKE_BINARY_DIR}" "${batch_dir}")
  target_compile_options(${target} PRIVATE "-fmacro-prefix-map=${batch_dir}/${up}="
                         "-fmacro-prefix-map=${from_build}/${up}=")
endfunction()

# Paths of this build that a program's code names (the resource folder, a
# tool it runs): each NAME is a macro the code uses as a C string. Given as
# compiler definitions they would put the clone's location into every unit
# of the program, and ccache would answer none of them in another clone; here
# the values are compiled into one small unit of their own, and the units
# that use them see only declarations, the same in every clone.
#
# ov_build_paths(<target> PRIVATE|PUBLIC <NAME> <value> [<NAME> <value>...])
# A value may hold generator expressions ($<TARGET_FILE:...>).
function(ov_build_paths target scope)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths")
  set(declarations "// Made by the build: the paths it gives this program.\n#pragma once\n")
  set(definitions "#include \"OvBuildPaths.h\"\n")
  set(pairs ${ARGN})
  list(LENGTH pairs count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "ov_build_paths(${target}): NAME value pairs expected")
  endif()
  # The symbols are the program's own: a library it links may have paths too.
  string(MAKE_C_IDENTIFIER "${target}" prefix)
  while(pairs)
    list(POP_FRONT pairs name value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(symbol "ov_build_path_${prefix}_${name}")
    string(APPEND declarations "extern \"C\" const char ${symbol}[];\n#define ${name} ${symbol}\n")
    string(APPEND definitions "extern \"C\" const char ${symbol}[] = \"${value}\";\n")
  endwhile()
  file(CONFIGURE OUTPUT "${dir}/OvBuildPaths.h" CONTENT "${declarations}" @ONLY)
  file(GENERATE OUTPUT "${dir}/paths.cpp" CONTENT "${definitions}")
  # Not batched: the batch would carry the paths again.
  set_source_files_properties("${dir}/paths.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON GENERATED ON)
  target_sources(${target} PRIVATE "${dir}/paths.cpp")
  target_compile_options(${target} ${scope} "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${dir}/OvBuildPaths.h>")
endfunction()

# One library target per layer or module: every .cpp under the listed source
# folders belongs to it, so adding a class never means editing a CMake file.
#
# ov_add_layer(<target> DIRS <folders...> [DEPS <targets...>] [LIBS <libs...>])
function(ov_add_layer target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    ov_unity(${target})
    set(scope PUBLIC)
  else()
    # A layer whose first classes are not written yet.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  foreach(dir IN LISTS ARG_DIRS)
    target_include_directories(${target} ${scope} "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  endforeach()
  target_link_libraries(${target} ${scope} ${ARG_DEPS} ${ARG_LIBS})
endfunction()

# The code of a test program needs no optimisation; under the sanitizers it
# compiles in less than half the time without it, while the engine it tests
# keeps its own level.
function(ov_unoptimised_under_sanitizers target)
  if(OV_SANITIZE OR OV_TSAN)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# In a sanitized build the test programs' own sources (and the benchmarks,
# which that build only keeps compiling) are compiled by clang when it is
# installed: unoptimised and instrumented, GoogleTest's assertions cost g++
# more than twice clang's time, and those units are most of a cold build.
# The code under test stays the platform compiler's; both compilers share
# the C++ library and its ABI, and the program links with g++ and its
# sanitizer runtimes, which serve clang's instrumentation too.
# -DOV_TEST_CXX=OFF keeps g++ for everything.
if(OV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(OV_TEST_CXX NAMES clang++ DOC "Compiler of the test programs' own sources in a sanitized build")
endif()

# ov_test_compiler(<target>)
function(ov_test_compiler target)
  if(OV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND OV_TEST_CXX)
    set(launcher -)
    if(CCACHE_PROGRAM)
      set(launcher "${CCACHE_PROGRAM}")
    endif()
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER "${OV_ROOT}/cmake/ov-test-cxx" "${OV_TEST_CXX}"
                                                                  "${launcher}")
  endif()
endfunction()

# A program that tests run (a test program, or one a test starts) takes the
# sanitizers' settings of the build (tools/SanitizerDefaults).
#
# ov_sanitizer_defaults(<target>)
function(ov_sanitizer_defaults target)
  if(TARGET ovsanitizerdefaults)
    target_link_libraries(${target} PRIVATE ovsanitizerdefaults)
  endif()
endfunction()

# Test sources whose own loops are most of their work (a seeded oracle that
# checks a whole structure after every one of many steps) are compiled
# optimised all the same: at -O0 their sorts and comparisons cost many times
# the code they check. Each such file is compiled on its own.
#
# ov_optimised_test_sources(<tests-target> <files...>)
function(ov_optimised_test_sources target)
  if(NOT TARGET ${target})
    return()
  endif()
  if(OV_SANITIZE OR OV_TSAN)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -O1)
  endif()
endfunction()

# How ctest runs each test program: in this many shards, or (0) test by test,
# so that ctest reports each test on its own. Every shard pays the program's
# start and its suites' set-ups again, so a machine of few cores gets one
# shard per core (nproc: the cores this process may use), at most eight.
execute_process(COMMAND nproc OUTPUT_VARIABLE ov_cores OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT ov_cores MATCHES "^[0-9]+$" OR ov_cores LESS 2)
  set(ov_cores 2)
elseif(ov_cores GREATER 8)
  set(ov_cores 8)
endif()
set(OV_TEST_SHARDS ${ov_cores} CACHE STRING "Processes per test program under ctest; 0: one per test")
# A folder that gets each shard's GoogleTest report (its tests' times), for
# finding where a run's time goes; empty: none.
set(OV_TEST_XML_DIR "" CACHE PATH "Folder of the test shards' XML reports")
include(OvTestCosts)

# Under ctest the engine saves reproducibly (the save's dates are this
# moment, identifiers derive from the document): the same test writes the
# same bytes every run, so the store of the independent programs' answers
# also answers their checks of what the engine wrote. The moment (1 November
# 2026) comes after every date the corpus files carry, so that no saved
# file seems changed before it was made.
set(OV_TEST_SOURCE_DATE_EPOCH 1793491200)

# Every test runs with TMPDIR naming one folder of the build, which the
# fixture "ovtmp" empties before the first test and checks after the last:
# what a test left there (a scratch folder it did not remove, the per-user
# folder a program makes in the temporary folder) fails the run, instead of
# piling up in the machine's shared temporary folder. Each test program
# works in a folder of its own below it (OvTestMain.cpp), so that shards
# running side by side never meet on a file name.
set(OV_TEST_TMPDIR "${CMAKE_BINARY_DIR}/test-tmp")

# ov_test_tmp_fixture(<test>...)
function(ov_test_tmp_fixture)
  get_property(added GLOBAL PROPERTY OV_TEST_TMP_FIXTURE_ADDED)
  if(NOT added)
    set_property(GLOBAL PROPERTY OV_TEST_TMP_FIXTURE_ADDED ON)
    foreach(step start check)
      add_test(NAME ovtmp.${step} COMMAND bash "${OV_ROOT}/tests/support/ov-test-tmp.sh" ${step} "${OV_TEST_TMPDIR}")
    endforeach()
    set_tests_properties(ovtmp.start PROPERTIES FIXTURES_SETUP ovtmp)
    set_tests_properties(ovtmp.check PROPERTIES FIXTURES_CLEANUP ovtmp)
  endif()
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ovtmp)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "TMPDIR=${OV_TEST_TMPDIR}")
  endforeach()
endfunction()

# One test program per layer: every .cpp in the listed folders (DIR for a
# single folder), each folder on the include path. The folders are kept as
# the target's OV_TEST_DIRS for the test programs that borrow its helpers
# (ov_use_test_helpers).
#
# FIXTURES names ctest fixtures every test of the program requires, and
# ENVIRONMENT adds "NAME=value" entries to the tests' environment.
#
# ov_add_layer_tests(<target> DIR <folder> | DIRS <folders...> DEPS <targets...>
#                    [FIXTURES <fixtures...>] [ENVIRONMENT <entries...>])
function(ov_add_layer_tests target)
  if(NOT OV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "DIRS;DEPS;FIXTURES;ENVIRONMENT" ${ARGN})
  set(extra_properties)
  if(ARG_FIXTURES)
    list(APPEND extra_properties FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  set(dirs)
  foreach(dir IN LISTS ARG_DIR ARG_DIRS)
    list(APPEND dirs "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  endforeach()
  set(test_sources)
  foreach(dir IN LISTS dirs)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND test_sources ${dir_sources})
  endforeach()
  if(NOT test_sources)
    return()
  endif()
  add_executable(${target} ${test_sources})
  set_property(TARGET ${target} PROPERTY OV_TEST_DIRS ${dirs})
  set_property(TARGET ${target} PROPERTY OV_UNITY_BATCH_SIZE ${OV_TEST_UNITY_BATCH_SIZE})
  ov_unity(${target})
  ov_unoptimised_under_sanitizers(${target})
  ov_test_compiler(${target})
  target_include_directories(${target} PRIVATE ${dirs} "${OV_ROOT}/tests/support")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} ovtestsupport GTest::gtest GTest::gmock)
  ov_sanitizer_defaults(${target})
  if(OV_TEST_SHARDS GREATER 0)
    # A few processes per program, each running its share of the tests
    # (GoogleTest's sharding): starting a sanitized program costs more than
    # most of its tests, so one process per test would spend the CI's time
    # on start-ups.
    math(EXPR last "${OV_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${target}.shard${shard} COMMAND ${target})
      set(environment "GTEST_TOTAL_SHARDS=${OV_TEST_SHARDS}" "GTEST_SHARD_INDEX=${shard}"
          "SOURCE_DATE_EPOCH=${OV_TEST_SOURCE_DATE_EPOCH}" ${ARG_ENVIRONMENT})
      if(OV_TEST_XML_DIR)
        # Each shard's own report, with every test's time: the shards of one
        # program start together, so GoogleTest's own choice of a free name
        # in a folder would give them all the same file.
        list(APPEND environment "GTEST_OUTPUT=xml:${OV_TEST_XML_DIR}/${target}.shard${shard}.xml")
      endif()
      set_tests_properties(${target}.shard${shard} PROPERTIES
        ENVIRONMENT "${environment}" ${extra_properties})
      ov_test_tmp_fixture(${target}.shard${shard})
      if(DEFINED OV_TEST_COST_${target})
        # The long programs start first, so that none is left running alone
        # at the end of a run on few cores.
        math(EXPR cost "${OV_TEST_COST_${target}} / ${OV_TEST_SHARDS} + 1")
        set_tests_properties(${target}.shard${shard} PROPERTIES COST ${cost})
      endif()
    endforeach()
  else()
    list(APPEND extra_properties ENVIRONMENT "SOURCE_DATE_EPOCH=${OV_TEST_SOURCE_DATE_EPOCH}")
    if(ARG_ENVIRONMENT)
      list(APPEND extra_properties ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${extra_properties})
  endif()
endfunction()

# A test program that uses the test helpers of another layer's test program:
# every folder of that program on its include path, and the named helper
# sources (file names, found in those folders) compiled into it.
#
# ov_use_test_helpers(<target> FROM <tests-target> [SOURCES <file names...>])
function(ov_use_test_helpers target)
  cmake_parse_arguments(ARG "" "FROM" "SOURCES" ${ARGN})
  get_target_property(dirs ${ARG_FROM} OV_TEST_DIRS)
  if(NOT dirs)
    message(FATAL_ERROR "${ARG_FROM} is not a test program made by ov_add_layer_tests")
  endif()
  target_include_directories(${target} PRIVATE ${dirs})
  foreach(name IN LISTS ARG_SOURCES)
    set(found)
    foreach(dir IN LISTS dirs)
      if(NOT found AND EXISTS "${dir}/${name}")
        set(found "${dir}/${name}")
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${name} is in none of the folders of ${ARG_FROM}")
    endif()
    target_sources(${target} PRIVATE "${found}")
  endforeach()
endfunction()
