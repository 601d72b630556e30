# The fuzz targets, sorted by name: each is fuzz/<name>.cpp, with its seed corpus in
# fuzz/corpus/<name>/. fuzz/CMakeLists.txt builds them for libFuzzer; tests/CMakeLists.txt replays
# their corpora in every build.
set(brenvix_fuzz_targets
  config_reader_fuzz
  line_assembler_fuzz
  line_grammar_fuzz
  number_syntax_fuzz)
