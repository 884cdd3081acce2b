kel_window_test(test_pages_speed)
if(TARGET test_pages_speed)
  target_link_libraries(test_pages_speed PRIVATE kel_synth)
endif()
