if(TARGET test_pages_nomem)
  target_link_libraries(test_pages_nomem PRIVATE kel_synth)
endif()
