# brenvix_add_test(NAME SOURCES src... LIBS lib... [LABELS label...])
# One GoogleTest program; every test in it becomes a CTest test. Widget tests run on the
# offscreen platform, so no display is needed.
include(GoogleTest)
function(brenvix_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    BRENVIX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    BRENVIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
