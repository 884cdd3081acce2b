kel_window_test(test_pages_subst kel_synth)
# The real Kelmora.exe with a solved demo file made by the native kmr (without it: skipped).
kel_e2e(subst_e2e ${CMAKE_CURRENT_LIST_DIR}/e2e.sh ${CMAKE_SOURCE_DIR}/build/native/tools/kmr/kmr)
if(TEST subst_e2e)
  set_tests_properties(subst_e2e PROPERTIES SKIP_RETURN_CODE 77)
endif()
# kmr subst on the solved demo school, read back by an independent reader.
if(NOT CMAKE_CROSSCOMPILING AND TARGET kmr)
  add_test(NAME kmr_subst
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/kmr_subst.sh $<TARGET_FILE:kmr> ${CMAKE_CURRENT_BINARY_DIR}/kmr_subst)
endif()
