# Helpers for the subsystem libraries and their tests.
#
# Sources named *_win.cpp hold Windows code (windows.h); every other source is platform-free
# and builds natively too.

function(kel_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*/*.cpp)
  if(NOT WIN32)
    list(FILTER srcs EXCLUDE REGEX "_win\\.cpp$")
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# kel_library(NAME DEPS...): a static library of all sources in the current folder and the
# folders one level below it.
function(kel_library name)
  kel_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# kel_test(NAME DIR LIBS...): one test executable from DIR/*_test.cpp (and, on Windows,
# DIR/*_wintest.cpp). Natively each case is its own CTest test; under Wine the whole
# executable is one test, since every process start costs seconds.
function(kel_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_test.cpp)
  if(WIN32)
    file(GLOB winsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_wintest.cpp)
    list(APPEND srcs ${winsrcs})
  endif()
  if(NOT srcs)
    return()
  endif()
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  if(NOT WIN32)
    list(FILTER support EXCLUDE REGEX "_win\\.cpp$")
  endif()
  add_executable(${name} ${srcs} ${support})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  if(WIN32)
    set(data "Z:${CMAKE_SOURCE_DIR}/tests/data")
    set(bin "Z:${CMAKE_BINARY_DIR}")
    if(TARGET kel_test_res)
      target_link_libraries(${name} PRIVATE kel_test_res)
    endif()
  else()
    set(data "${CMAKE_SOURCE_DIR}/tests/data")
    set(bin "${CMAKE_BINARY_DIR}")
  endif()
  target_compile_definitions(${name} PRIVATE KEL_TEST_DATA="${data}" KEL_BUILD_DIR="${bin}")
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# kel_window_test(TARGET LIBS...): a Windows test executable that starts the real main window:
# it links the window icon and LIBS, and never runs beside another test that shows the window.
function(kel_window_test target)
  if(WIN32 AND TARGET ${target})
    target_link_libraries(${target} PRIVATE kel_icon_res ${ARGN})
    set_tests_properties(${target} PROPERTIES RESOURCE_LOCK kelmora_main_window)
  endif()
endfunction()

# kel_e2e(NAME SCRIPT ARGS...): an end-to-end test, SCRIPT run by bash with the real
# Kelmora.exe, kel_probe.exe and ARGS (win64 builds only: they must run under wine64). It
# types and clicks into Wine's one desktop, whose foreground window gets every key: it runs
# alone, so that no other test's window takes the foreground from it.
function(kel_e2e name script)
  if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND TARGET Kelmora AND TARGET kel_probe)
    add_test(NAME ${name} COMMAND bash ${script} $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe> ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
  endif()
endfunction()
