# The benchmark harnesses (bench/), built with the tests but never run by them: speed is
# measured on demand, see bench/README.md.
if(BUILD_TESTING AND NOT DIZAZUZ_FUZZ)
  add_subdirectory(bench)
endif()
