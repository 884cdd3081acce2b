# The harness as a user runs it: write the demo school, then check it and list its tariff.
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME kmr_demo_validate_tariff
           COMMAND ${CMAKE_COMMAND} -DKMR=$<TARGET_FILE:kmr> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/kmr_demo
                   -P ${CMAKE_CURRENT_LIST_DIR}/kmr_demo.cmake)
endif()
