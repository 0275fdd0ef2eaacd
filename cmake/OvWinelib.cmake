# Winelib code: the Win32 user interface is compiled by wineg++ against
# Wine's own Win32 headers and linked into NAME.exe.so programs that Wine
# starts; everything below it stays native code, linked in unchanged (the
# static libraries are position independent). Only a build configured with
# -DOV_UI=ON has these targets; its GUI tests carry the label "gui".
#
# WCHAR is char16_t, the project's 16-bit unit, and wchar_t keeps the
# Linux width, so that the C and C++ libraries' ABI holds across the code.
# The Win32 headers' min and max macros would break the standard library's.
find_program(OV_WINEGXX wineg++ REQUIRED)
find_program(OV_WINE wine REQUIRED)
find_program(OV_WINEBOOT wineboot REQUIRED)
find_program(OV_WINESERVER wineserver REQUIRED)
find_program(OV_XVFB Xvfb REQUIRED)
set(OV_WINELIB_FLAGS -fno-short-wchar -UWINE_UNICODE_NATIVE -DNOMINMAX)

# Compiles and links the target's C++ through wineg++ (and ccache).
function(ov_winelib_target target)
  set(launcher -)
  if(CCACHE_PROGRAM)
    set(launcher "${CCACHE_PROGRAM}")
  endif()
  set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER "${OV_ROOT}/cmake/ov-winegxx" "${launcher}")
  set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER "${OV_ROOT}/cmake/ov-winegxx" -)
  # A program is a shared object that Wine loads: position independent
  # code, not an executable's.
  target_compile_options(${target} PRIVATE ${OV_WINELIB_FLAGS} -fPIC)
endfunction()

# A Winelib library from every .cpp of the listed folders, each folder on
# its users' include path.
#
# ov_add_winelib_library(<target> DIRS <folders...> [DEPS <targets...>] [LIBS <libs...>])
function(ov_add_winelib_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${target} STATIC ${sources})
  ov_unity(${target})
  ov_winelib_target(${target})
  foreach(dir IN LISTS ARG_DIRS)
    target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_LIBS})
endfunction()

# A Winelib program: <target>.exe.so, started by Wine, with the <target>.exe
# starter script beside it.
#
# ov_add_winelib_program(<target> SOURCES <files...> [DEPS <targets...>] [GUI])
function(ov_add_winelib_program target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_property(TARGET ${target} PROPERTY SUFFIX ".exe")
  ov_winelib_target(${target})
  if(ARG_GUI)
    target_link_options(${target} PRIVATE -mwindows)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
endfunction()

# The one Wine prefix of a test run: made before the first GUI test and
# shared by all; its wineserver is stopped after the last.
set(OV_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
set(OV_GUI_RESULTS "${CMAKE_BINARY_DIR}/gui-results")
if(OV_BUILD_TESTS)
  add_test(NAME ovwineprefix.setup COMMAND bash "${OV_ROOT}/tests/support/ov-wine-prefix.sh" setup "${OV_WINE_PREFIX}")
  add_test(NAME ovwineprefix.cleanup COMMAND bash "${OV_ROOT}/tests/support/ov-wine-prefix.sh" cleanup "${OV_WINE_PREFIX}")
  set_tests_properties(ovwineprefix.setup PROPERTIES FIXTURES_SETUP ovwineprefix LABELS gui)
  set_tests_properties(ovwineprefix.cleanup PROPERTIES FIXTURES_CLEANUP ovwineprefix LABELS gui)
endif()
# Every GUI test program; the ui configuration builds this target only.
add_custom_target(ov_gui_tests)

# The GUI test program of a module: every .cpp of DIR, GoogleTest and the
# GUI tests' own main, compiled as Winelib code. The runner starts it once,
# in its own virtual X server and its own Wine desktop; ARGS are given to
# the program after its GoogleTest options.
#
# ov_add_gui_tests(<target> DIR <folder> DEPS <targets...> [ARGS <arguments...>])
function(ov_add_gui_tests target)
  if(NOT OV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "DEPS;ARGS" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}")
  file(GLOB test_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  ov_add_winelib_program(${target} SOURCES ${test_sources} "${OV_ROOT}/tests/support/OvGuiTestMain.cpp"
                         DEPS ${ARG_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  target_include_directories(${target} PRIVATE "${dir}" "${OV_ROOT}/tests/support")
  add_dependencies(ov_gui_tests ${target})
  add_test(NAME ${target}
           COMMAND bash "${OV_ROOT}/tests/support/ov-gui-run.sh" "$<TARGET_FILE:${target}>.so"
                   "${OV_GUI_RESULTS}/${target}" ${ARG_ARGS})
  # Not in the run's temporary folder: Wine finds the prefix's server by a
  # folder it makes in TMPDIR, so every program of the prefix (and its
  # set-up) must see the same one.
  # Wine keeps a process of the prefix (its wineserver) for a few seconds
  # after the program, and the runner waits for the program itself: the
  # limit only stops a hang.
  set_tests_properties(${target} PROPERTIES
    LABELS gui
    FIXTURES_REQUIRED ovwineprefix
    TIMEOUT 600
    ENVIRONMENT "WINEPREFIX=${OV_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=winedbg.exe=d;SOURCE_DATE_EPOCH=${OV_TEST_SOURCE_DATE_EPOCH}")
endfunction()
