# brenvix_add_test(NAME SOURCES src... LIBS lib... [LABELS label...] [OWN_MAIN])
# One GoogleTest program; every test in it becomes a CTest test. Widget tests run on the
# offscreen platform, so no display is needed.
include(GoogleTest)
function(brenvix_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    BRENVIX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    BRENVIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
