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

# One test program per layer: every .cpp in the folder, registered test by
# test so that ctest reports each one.
#
# ov_add_layer_tests(<target> DIR <folder> DEPS <targets...>)
function(ov_add_layer_tests target)
  if(NOT OV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  if(NOT test_sources)
    return()
  endif()
  add_executable(${target} ${test_sources})
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}"
                             "${OV_ROOT}/tests/support")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} ovtestsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
endfunction()
