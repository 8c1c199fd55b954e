# One function for each kind of thing that the build makes. They all take
#
#   SOURCES file...   the .cc files
#   LIBS target...    what to link
#
# and FIXTURE marks a thing that only tests, benchmarks or fuzz targets use: it is built when one
# of them needs it, and never installed.

# The program directory: everything that runs, flat.
set(QX_BIN_DIR "${PROJECT_BINARY_DIR}/bin")
set(QX_INSTALL_DIR bin)

function(_qx_place_in_program_directory name fixture)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${QX_BIN_DIR}"
    LIBRARY_OUTPUT_DIRECTORY "${QX_BIN_DIR}"
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN")
  if(fixture)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  else()
    install(TARGETS ${name} DESTINATION ${QX_INSTALL_DIR})
  endif()
endfunction()

# qx_add_library(name [FIXTURE] SOURCES ... LIBS ...)
# Static code that is compiled into modules and programs.
function(qx_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "FIXTURE" "" "SOURCES;LIBS")
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(ARG_FIXTURE)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# qx_add_shared_library(name SOURCES ... LIBS ...)
# libNAME.so in the program directory: the platform, and the stand-ins for outside libraries.
function(qx_add_shared_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBS")
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
  _qx_place_in_program_directory(${name} FALSE)
endfunction()

# qx_add_module(name [FIXTURE] EXPORTS symbol... SOURCES ... LIBS ...)
# NAME.so in the program directory, to be loaded by name or linked against. It exports the listed
# `extern "C"` symbols and nothing else; the link fails if one of them is missing. A symbol may be
# a pattern such as TXS_*.
function(qx_add_module name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "FIXTURE" "" "SOURCES;LIBS;EXPORTS")
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})

  list(JOIN ARG_EXPORTS "; " exports)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.exports")
  file(CONFIGURE OUTPUT "${script}" CONTENT "{ global: ${exports}; local: *; };\n")
  set_target_properties(${name} PROPERTIES PREFIX "" LINK_DEPENDS "${script}")
  target_link_options(${name} PRIVATE
    "LINKER:--version-script=${script}" LINKER:--no-undefined-version LINKER:-Bsymbolic)
  # Clang leaves the sanitizers' run-time library for the program to bring.
  if(NOT QX_FUZZERS)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  _qx_place_in_program_directory(${name} ${ARG_FIXTURE})
endfunction()

# qx_add_program(name [FIXTURE] SOURCES ... LIBS ...)
# A program in the program directory.
function(qx_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "FIXTURE" "" "SOURCES;LIBS")
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  _qx_place_in_program_directory(${name} ${ARG_FIXTURE})
endfunction()

# qx_add_tool(name SOURCES ... LIBS ...)
# A generator that the build runs, in build/<preset>/tools/.
function(qx_add_tool name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBS")
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tools")
endfunction()

# qx_add_data(owner FILE name COPY source)
# qx_add_data(owner FILE name COMMAND tool argument... DEPENDS file...)
# A data file in the program directory, made whenever the target `owner` is. The command runs in the
# current source folder and must write ${QX_BIN_DIR}/name.
function(qx_add_data owner)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FILE;COPY" "COMMAND;DEPENDS")
  set(output "${QX_BIN_DIR}/${ARG_FILE}")
  if(ARG_COPY)
    set(ARG_COMMAND "${CMAKE_COMMAND}" -E copy "${ARG_COPY}" "${output}")
    set(ARG_DEPENDS "${ARG_COPY}")
  endif()
  list(GET ARG_COMMAND 0 tool)
  add_custom_command(OUTPUT "${output}"
    COMMAND ${ARG_COMMAND}
    DEPENDS ${tool} ${ARG_DEPENDS}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    COMMENT "Making ${ARG_FILE}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "data_${ARG_FILE}" target)
  add_custom_target(${target} DEPENDS "${output}")
  add_dependencies(${owner} ${target})
  install(FILES "${output}" DESTINATION ${QX_INSTALL_DIR})
endfunction()

# What tests, benchmarks and fuzz targets have in common. NEEDS names the modules and programs that
# they load or start. "build_paths.h" gives them QX_BIN_DIR and QX_SOURCE_DIR.
function(_qx_add_checker name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBS;NEEDS")
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qxplatform
    $<TARGET_NAME_IF_EXISTS:qx_testing>)
  if(ARG_NEEDS)
    add_dependencies(${name} ${ARG_NEEDS})
  endif()
endfunction()

# The paths are in a header, not on the command line, so that other files stay cached.
file(CONFIGURE OUTPUT "${QX_GENERATED_DIR}/build_paths.h" CONTENT [[
#pragma once
#define QX_BIN_DIR "@QX_BIN_DIR@"
#define QX_SOURCE_DIR "@PROJECT_SOURCE_DIR@"
]] @ONLY)

# qx_add_test(name [ONE_PROCESS] [ALSO_WITH VARIABLE=VALUE] SOURCES ... LIBS ... NEEDS ...)
# A GoogleTest program. CTest runs each of its cases in a process of its own, or with ONE_PROCESS
# all in one (for cases that share a server). `ctest -L name` selects them. ALSO_WITH runs each
# case once more with the variable set, under its name and "@VARIABLE=VALUE".
function(qx_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "ONE_PROCESS" "ALSO_WITH" "")
  if(NOT QX_TESTS)
    return()
  endif()
  _qx_add_checker(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE GTest::gmock GTest::gtest_main)
  if(ARG_ONE_PROCESS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES LABELS ${name})
    if(ARG_ALSO_WITH)
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        TEST_SUFFIX "@${ARG_ALSO_WITH}" PROPERTIES LABELS ${name} ENVIRONMENT ${ARG_ALSO_WITH})
    endif()
  endif()
endfunction()

# qx_add_benchmark(name SOURCES ... LIBS ... NEEDS ...)
# The program bench_NAME, which `scripts/bench NAME` runs. See bench/harness/compare.h.
function(qx_add_benchmark name)
  _qx_add_checker(bench_${name} ${ARGN})
  target_link_libraries(bench_${name} PRIVATE qx_bench)
  set_target_properties(bench_${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/benchmarks")
  add_dependencies(benchmarks bench_${name})
endfunction()

# qx_add_fuzzer(name [SEEDS folder...] SOURCES ... LIBS ... NEEDS ...)
# The libFuzzer target fuzz_NAME, which `scripts/fuzz SECONDS NAME` runs. It starts from the files
# in fuzz/NAME/seeds/ and in any further SEEDS folders that the build fills. The tests replay those
# files through it.
function(qx_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SEEDS;SOURCES;LIBS;NEEDS")
  if(NOT QX_TESTS AND NOT QX_FUZZERS)
    return()
  endif()
  _qx_add_checker(fuzz_${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} NEEDS ${ARG_NEEDS})
  set(seeds ${ARG_SEEDS})
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/seeds")
    list(APPEND seeds "${CMAKE_CURRENT_SOURCE_DIR}/seeds")
  endif()
  if(QX_FUZZERS)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set(folder "${PROJECT_BINARY_DIR}/fuzzers")
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${folder}")
    list(TRANSFORM seeds APPEND "\n")
    string(JOIN "" lines ${seeds})
    file(WRITE "${folder}/${name}.seeds" "${lines}")
  else()
    target_link_libraries(fuzz_${name} PRIVATE qx_fuzz_replay)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} ${seeds})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz_${name})
  endif()
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt.
function(qx_add_subdirectories)
  file(GLOB lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory("${folder}")
  endforeach()
endfunction()
