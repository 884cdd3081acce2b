# The home page's Windows tests run the real application with its pages; the 44-class school
# of the timing comes from the generator.
if(WIN32 AND TARGET test_pages_home)
  target_link_libraries(test_pages_home PRIVATE kel_synth)
  set_tests_properties(test_pages_home PROPERTIES RESOURCE_LOCK kelmora_main_window)
endif()

# The real program: it starts on the home page, loads the demo, and a setting reaches the file.
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND TARGET Kelmora AND TARGET kel_probe)
  add_test(NAME kelmora_home_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe>)
  set_tests_properties(kelmora_home_e2e PROPERTIES TIMEOUT 300 RESOURCE_LOCK kelmora_main_window)
endif()
