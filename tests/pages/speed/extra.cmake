if(WIN32 AND TARGET test_pages_speed)
  target_link_libraries(test_pages_speed PRIVATE psapi)
endif()
kel_window_test(test_pages_speed kel_synth)
