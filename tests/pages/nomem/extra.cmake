if(TARGET test_pages_nomem)
  target_link_libraries(test_pages_nomem PRIVATE kel_synth)
endif()
# the pictures and the month report in the real main window
kel_window_test(test_pages_nomem)
