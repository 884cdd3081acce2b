# The generated schools, and the harness's solve command as a user runs it.
if(TARGET test_solver_synth)
  target_link_libraries(test_solver_synth PRIVATE kel_synth)
endif()
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME kmr_synth_solve
           COMMAND ${CMAKE_COMMAND} -DKMR=$<TARGET_FILE:kmr> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/kmr_solve
                   -P ${CMAKE_CURRENT_LIST_DIR}/kmr_solve.cmake)
endif()
