# Helpers that give every target of the project the same warnings, sanitizer
# flags and test registration.

set(WMS_WARNINGS -Wall -Wextra -Werror)
set(WMS_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
# The sanitizer build optimises less and keeps line tables only: that
# halves its compile time (the large test tables most of all), and a
# report still names every frame with its file and line.
set(WMS_SANITIZE_OPTIMISE -O1 -g1)
# The fuzz build (clang only) gives all our code libFuzzer's coverage beside
# the sanitizers; only the fuzz programs link libFuzzer's main.
if(WMS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "WMS_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  set(WMS_ASAN ON)
  list(APPEND WMS_SANITIZE_FLAGS -fsanitize=fuzzer-no-link)
endif()

# GCC 12 under the sanitizers inlines the standard library's optional,
# variant and string so that it warns of members it cannot see set
# (maybe-uninitialized) and of a string assignment copying an impossible
# length onto itself (restrict): false alarms the plain build does not
# give. At its lower optimisation it also loses the range checks before a
# formatted number and warns of truncation the checks rule out. The plain
# build keeps these warnings as errors, so no real case goes unseen.
if(WMS_ASAN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND WMS_SANITIZE_FLAGS -Wno-maybe-uninitialized -Wno-restrict -Wno-format-truncation)
endif()

# The linker: the project links some two hundred test programs, each
# against most of the stack, and GNU ld spends minutes of a cold build on
# them where mold or lld take seconds. WMS_LINKER names one (mold, lld,
# gold, bfd); left empty, the first of mold and lld that the compiler can
# use is taken, else the compiler's default.
set(WMS_LINKER "" CACHE STRING "Linker passed as -fuse-ld= (empty: mold or lld when found)")
include(CheckLinkerFlag)
if(WMS_LINKER)
  set(wmsLinkers ${WMS_LINKER})
else()
  set(wmsLinkers mold lld)
endif()
foreach(linker IN LISTS wmsLinkers)
  check_linker_flag(CXX -fuse-ld=${linker} WMS_HAVE_LINKER_${linker})
  if(WMS_HAVE_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    message(STATUS "Linking with ${linker}")
    break()
  elseif(WMS_LINKER)
    message(FATAL_ERROR "WMS_LINKER=${WMS_LINKER}: the compiler cannot link with -fuse-ld=${WMS_LINKER}")
  endif()
endforeach()

function(wms_target_defaults target)
  target_compile_options(${target} PRIVATE ${WMS_WARNINGS})
  if(WMS_ASAN)
    target_compile_options(${target} PRIVATE ${WMS_SANITIZE_FLAGS} ${WMS_SANITIZE_OPTIMISE})
    target_link_options(${target} PRIVATE ${WMS_SANITIZE_FLAGS})
    # Every program starts with the sanitizer options that let the leak
    # check get through the exit of a process that loaded our libraries
    # (the file says why).
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.c)
    endif()
  endif()
endfunction()

# wms_library(NAME <name> [SHARED|STATIC] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# The public header folder is <module>/include.
function(wms_library)
  cmake_parse_arguments(A "SHARED;STATIC" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(A_SHARED)
    add_library(${A_NAME} SHARED ${A_SOURCES})
  else()
    add_library(${A_NAME} STATIC ${A_SOURCES})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${A_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_link_libraries(${A_NAME} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  wms_target_defaults(${A_NAME})
endfunction()

# The compile flags of a test program's own sources.
function(wms_test_defaults target)
  wms_target_defaults(${target})
  # A test program's own sources are tables of cases and the macros
  # around them, whose optimisation took two thirds of the whole build and
  # gains the run nothing: the code under test keeps its optimisation.
  target_compile_options(${target} PRIVATE -O0)
  # A test program is never installed, and as a position-independent
  # program each one carried a relocation for every pointer in its tables
  # (a fifth of a sanitizer build's test program): linked at a fixed
  # address it has none. Its objects stay position independent, so Qt's
  # signals still compare the library's own function addresses.
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

# wms_test(NAME <name> SOURCES ... LIBS ... LABELS unit|db|pg|gui|net ...)
# Each GoogleTest case becomes its own CTest test, discovered when the tests
# run so that building stays quick. Under the sanitizers every test runs
# with the leak check at its exit.
function(wms_test)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} platform_testing GTest::gtest GTest::gmock)
  wms_test_defaults(${A_NAME})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_property(GLOBAL APPEND PROPERTY WMS_TEST_TARGETS ${A_NAME})
  if(NOT A_LABELS)
    set(A_LABELS unit)
  endif()
  gtest_discover_tests(${A_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${A_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Every target below a folder, its subfolders included.
function(wms_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    wms_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The target `programs`: what scripts/make-install copies into an
# installation's Exe (the programs, their shared libraries, the plug-ins
# loaded by name and the files that custom targets put there), without the
# tests, benchmarks and fuzz targets. Called once, after every module has
# joined.
function(wms_add_programs_target)
  wms_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(programs)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source ${target} SOURCE_DIR)
    if(source MATCHES "^${CMAKE_SOURCE_DIR}/bench(/|$)" OR target MATCHES "_fuzz$")
      continue()
    endif()
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      if(type STREQUAL "EXECUTABLE")
        get_target_property(outputDir ${target} RUNTIME_OUTPUT_DIRECTORY)
      else()
        get_target_property(outputDir ${target} LIBRARY_OUTPUT_DIRECTORY)
      endif()
      if(outputDir STREQUAL "${CMAKE_BINARY_DIR}/Exe")
        list(APPEND programs ${target})
      endif()
    elseif(type STREQUAL "UTILITY")
      get_target_property(notInAll ${target} EXCLUDE_FROM_ALL)
      if(NOT notInAll)
        list(APPEND programs ${target})
      endif()
    endif()
  endforeach()
  add_custom_target(programs DEPENDS ${programs})
endfunction()

# wms_fuzz(NAME <name> SOURCES ... LIBS ... [INCLUDES ...] CORPUS <folder>)
# A libFuzzer program, built in the fuzz build only (WMS_FUZZ), into
# <build>/fuzz. scripts/fuzz runs each on its seed corpus, which is kept in
# the module's fuzz/corpus folder; <build>/fuzz/targets lists them.
function(wms_fuzz)
  cmake_parse_arguments(A "" "NAME;CORPUS" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT WMS_FUZZ)
    return()
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
  target_include_directories(${A_NAME} PRIVATE ${A_INCLUDES})
  wms_target_defaults(${A_NAME})
  target_link_options(${A_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz ${A_NAME})
  get_filename_component(corpus ${A_CORPUS} ABSOLUTE)
  set_property(GLOBAL APPEND PROPERTY WMS_FUZZ_TARGETS "${A_NAME} ${corpus}")
endfunction()

# The list scripts/fuzz reads: one line per fuzz program, its name and its
# seed corpus. Called once, after every module has joined.
function(wms_write_fuzz_list)
  if(NOT WMS_FUZZ)
    return()
  endif()
  get_property(lines GLOBAL PROPERTY WMS_FUZZ_TARGETS)
  list(JOIN lines "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets "${text}\n")
endfunction()

include(WmsLinkCheck)

# Precompiled headers for the test programs. Most test sources include
# GoogleTest and the standard library, and parsing them again for every
# source was much of the tests' compile time. Qt's headers stay out: they
# define words such as `slots` and `signals` as macros, which would change
# what a test source that never includes them means. Each header is compiled once per build, and every test
# program uses the one that matches what it links: the holder's flags are
# the tests' own (wms_test_defaults), so GCC takes the header as it is
# (-Winvalid-pch is an error here: a test whose flags stop agreeing fails
# to build rather than parse it all again).
# A compiler cache cannot store compiles that use a precompiled header, so
# a build through one (CMAKE_CXX_COMPILER_LAUNCHER) leaves them out unless
# WMS_PCH says otherwise; a build with WMS_PCH=OFF also shows a test source
# that leans on a header it does not include itself.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(wmsPchDefault OFF)
else()
  set(wmsPchDefault ON)
endif()
option(WMS_PCH "Compile the test programs' common headers once (precompiled headers)" ${wmsPchDefault})
set(WMS_TEST_HEADERS
  <algorithm> <array> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional> <map>
  <memory> <optional> <set> <span> <sstream> <string> <string_view> <thread> <vector> <gtest/gtest.h>)

# The program that holds one precompiled header: an empty main built with
# the tests' flags and links, never run.
function(wms_test_header_holder name headers)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
  add_executable(${name} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  wms_test_defaults(${name})
  # The headers are C++ ones, but under the sanitizers every program also
  # compiles a C source (wms_target_defaults), and a program that reuses a
  # precompiled header needs one for each of its languages: C sources get a
  # header of their own. (A header's closing bracket is written $<ANGLE-R>,
  # which would otherwise end the condition.)
  list(TRANSFORM headers REPLACE "^(.+)>$" "$<$<COMPILE_LANGUAGE:CXX>:\\1$<ANGLE-R>>")
  target_precompile_headers(${name} PRIVATE ${headers} "$<$<COMPILE_LANGUAGE:C>:<stddef.h$<ANGLE-R>>")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
endfunction()

# Gives every test program its precompiled header. Called once, after every
# module has joined.
function(wms_share_test_headers)
  if(NOT WMS_PCH)
    return()
  endif()
  wms_test_header_holder(wms_test_headers "${WMS_TEST_HEADERS}" GTest::gtest)
  # Qt compiles every program that uses it with -fPIC and its own
  # definitions, which a header compiled without cannot serve.
  wms_test_header_holder(wms_test_widget_headers "${WMS_TEST_HEADERS}" GTest::gtest Qt6::Widgets)
  wms_test_header_holder(wms_test_qt_headers "${WMS_TEST_HEADERS}" GTest::gtest Qt6::Core)
  get_property(tests GLOBAL PROPERTY WMS_TEST_TARGETS)
  foreach(test IN LISTS tests)
    wms_link_closure(${test} closure USAGE)
    if("Qt6::Widgets" IN_LIST closure)
      target_precompile_headers(${test} REUSE_FROM wms_test_widget_headers)
    elseif("Qt6::Core" IN_LIST closure)
      target_precompile_headers(${test} REUSE_FROM wms_test_qt_headers)
    else()
      target_precompile_headers(${test} REUSE_FROM wms_test_headers)
    endif()
  endforeach()
endfunction()
