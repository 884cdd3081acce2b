# The Windows tests start the real main window with its pages; the refresh figure needs a
# generated school.
if(WIN32 AND TARGET test_pages_school)
  target_link_libraries(test_pages_school PRIVATE kel_icon_res kel_synth)
  set_tests_properties(test_pages_school PROPERTIES RESOURCE_LOCK kelmora_main_window)
endif()

# End to end: the real Kelmora.exe, typed into with xdotool (win64 builds only).
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND TARGET Kelmora AND TARGET kel_probe)
  add_test(NAME school_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe>)
  set_tests_properties(school_e2e PROPERTIES TIMEOUT 300 RESOURCE_LOCK kelmora_main_window)
endif()
