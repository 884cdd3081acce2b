# The substitutions page's Windows tests start the main window; the end-to-end run drives the
# real Kelmora.exe with xdotool. Neither runs beside another window test.
if(WIN32 AND TARGET test_pages_subst)
  target_link_libraries(test_pages_subst PRIVATE kel_synth kel_icon_res)
  set_tests_properties(test_pages_subst PROPERTIES RESOURCE_LOCK kelmora_main_window)
endif()
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND TARGET Kelmora AND TARGET kel_probe)
  add_test(NAME subst_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:Kelmora> $<TARGET_FILE:kel_probe>
                   ${CMAKE_SOURCE_DIR}/build/native/tools/kmr/kmr)
  # the solved demo file is made by the native kmr; without it the test is skipped
  set_tests_properties(subst_e2e PROPERTIES TIMEOUT 300 RESOURCE_LOCK kelmora_main_window SKIP_RETURN_CODE 77)
endif()
# kmr subst on the solved demo school, read back by an independent reader.
if(TARGET kmr)
  add_test(NAME kmr_subst
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/kmr_subst.sh $<TARGET_FILE:kmr> ${CMAKE_CURRENT_BINARY_DIR}/kmr_subst)
endif()
