# The page tests run the real main window: they need the window icon too.
if(WIN32 AND TARGET test_pages_load)
  target_link_libraries(test_pages_load PRIVATE kel_icon_res)
  set_tests_properties(test_pages_load PROPERTIES RESOURCE_LOCK kelmora_main_window)
endif()

# A table imported through the page's menu in the real Kelmora.exe (win64 only: it must run).
if(WIN32 AND TARGET Kelmora AND TARGET kel_probe)
  add_test(NAME kelmora_load_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe>
                   ${CMAKE_SOURCE_DIR}/tests/data/import/load_libreoffice.csv)
  set_tests_properties(kelmora_load_e2e PROPERTIES TIMEOUT 300 RESOURCE_LOCK kelmora_main_window)
endif()

# kel_probe loadmode measures the page's mode bar.
if(TARGET kel_probe)
  target_link_libraries(kel_probe PRIVATE kel_pages)
endif()
