# The fuzz targets, sorted by name: each is fuzz/<name>.cpp, with its seed corpus in
# fuzz/corpus/<name>/. fuzz/CMakeLists.txt builds them for libFuzzer; tests/CMakeLists.txt replays
# their corpora in every build.
set(brenvix_fuzz_targets
  config_reader_fuzz
  line_assembler_fuzz
  line_grammar_fuzz
  number_syntax_fuzz)
# The library each target exercises, which it links alone.
set(brenvix_fuzz_library_config_reader_fuzz brenvix_acquisition)
set(brenvix_fuzz_library_line_assembler_fuzz brenvix_acquisition)
set(brenvix_fuzz_library_line_grammar_fuzz brenvix_acquisition)
set(brenvix_fuzz_library_number_syntax_fuzz brenvix_text)
foreach(target IN LISTS brenvix_fuzz_targets)
  if(NOT DEFINED brenvix_fuzz_library_${target})
    message(FATAL_ERROR "fuzz target ${target} names no library in fuzz/fuzz_targets.cmake")
  endif()
endforeach()
