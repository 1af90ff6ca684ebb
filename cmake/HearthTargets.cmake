# Helpers that give every layer the same shape: one library per source folder,
# one GoogleTest executable per test folder, one benchmark executable per bench folder.

# Build cost: every target compiles as unity (jumbo) sources, HEARTH_UNITY_BATCH .cpp files per
# translation unit, so the headers every file shares (the standard library, gtest, spdlog/fmt,
# RapidJSON, asio, the binding layer's templates) are parsed and their inline code generated once
# per batch instead of once per file. Plain CMake, no ccache needed. HEARTH_UNITY=OFF builds
# file by file (to check that each file includes what it uses).
option(HEARTH_UNITY "Compile each target as unity (jumbo) batches" ON)
set(HEARTH_UNITY_BATCH 32 CACHE STRING "Source files per unity batch (0: the whole target)")
if(HEARTH_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${HEARTH_UNITY_BATCH})
endif()

add_library(hearth_options INTERFACE)
target_compile_options(hearth_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# g++ collects its garbage many times per large (unity) translation unit; collecting only past
# 512 MiB, and then once the heap has doubled, saves about a tenth of the compile time at the same
# peak memory (about 1.2 GiB for the largest batch). The output does not change.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(hearth_options INTERFACE --param=ggc-min-expand=100 --param=ggc-min-heapsize=524288)
endif()
if(HEARTH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HEARTH_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  # Every library gets libFuzzer's coverage instrumentation; only the fuzz executables link its
  # driver (-fsanitize=fuzzer, tests/fuzz/CMakeLists.txt). clang 14 cannot assemble UBSan's
  # function-pointer check together with the coverage in the largest batches ("Cannot represent a
  # difference across sections"), so that one check is off here; tests/fuzz/sanitize-ignore.txt
  # says which outside code UBSan leaves alone.
  target_compile_options(hearth_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize=function -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/sanitize-ignore.txt)
  target_link_options(hearth_options INTERFACE -fsanitize=address,undefined)
elseif(HEARTH_SANITIZE)
  target_compile_options(hearth_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(hearth_options INTERFACE -fsanitize=address,undefined)
  # The sanitizers' metadata needs millions of relative relocations in a position-independent
  # executable: linking them costs several times more, and every test process (ctest starts
  # one per test) applies them again at start-up. Test executables need no address randomisation.
  target_link_options(hearth_options INTERFACE -no-pie)
endif()
# gold (part of binutils, so always beside g++) links the large debug executables in a fraction
# of the time and memory of the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold HEARTH_HAVE_GOLD)
if(HEARTH_HAVE_GOLD)
  target_link_options(hearth_options INTERFACE -fuse-ld=gold)
endif()

# hearth_library(<target> [RECURSE] DEPS <targets...>): compiles every .cpp of the calling folder
# (with RECURSE, of its feature sub-folders too).
function(hearth_library target)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC hearth_options ${ARG_DEPS})
endfunction()

# hearth_tests(<target> DEPS <targets...>): every *_test.cpp below the calling folder.
function(hearth_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  # A sub-folder with a CMakeLists.txt of its own is another test executable.
  file(GLOB_RECURSE nested LIST_DIRECTORIES false ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${nested})
    get_filename_component(nested_dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${nested_dir}/")
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${nested_dir})
    add_subdirectory(${rel})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    HEARTH_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    HEARTH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE hearth_options ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# hearth_bench(<name> DEPS <targets...>): every .cpp of the calling folder, as bench_<name>.
function(hearth_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${sources})
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE hearth_options ${ARG_DEPS} benchmark::benchmark)
endfunction()
