# Fuzz targets (fuzz/): every reader of outside input has one. Each target is built in
# one of two ways:
# - normally (g++, also in the sanitizer build) with a small main that replays the
#   target's stored corpus, registered as a test, so every test run replays every corpus;
# - with DIZAZUZ_FUZZ=ON, under clang, as a libFuzzer program, registered as a short smoke
#   run labelled fuzz-smoke. scripts/fuzz.sh configures that build (it adds the coverage
#   instrumentation to every compiled file) and runs longer campaigns.
option(DIZAZUZ_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)
set(DIZAZUZ_FUZZ_SMOKE_SECONDS 4 CACHE STRING "Seconds each fuzz target runs in the smoke test")

function(dizazuz_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  set(target fuzz_${name})
  set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  add_executable(${target} ${name}_fuzzer.cpp ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE DIZAZUZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE dizazuz_core dizazuz_warnings ${arg_LIBRARIES})
  add_dependencies(dizazuz_fuzzers ${target})
  if(DIZAZUZ_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    # New inputs found by the smoke run land in the build folder, never in the sources.
    set(found ${CMAKE_BINARY_DIR}/fuzz-found/${name})
    file(MAKE_DIRECTORY ${found})
    add_test(NAME fuzz_smoke.${name}
             COMMAND ${target} -max_total_time=${DIZAZUZ_FUZZ_SMOKE_SECONDS} -timeout=20
                     -rss_limit_mb=2048 -print_final_stats=1 ${found} ${corpus})
    set_tests_properties(fuzz_smoke.${name} PROPERTIES LABELS fuzz-smoke
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME fuzz_replay.${name} COMMAND ${target} ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

if(DIZAZUZ_FUZZ)
  enable_testing()
endif()
if(BUILD_TESTING OR DIZAZUZ_FUZZ)
  add_custom_target(dizazuz_fuzzers)
  add_subdirectory(fuzz)
endif()
