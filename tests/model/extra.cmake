# A save to a full disk, on a small file system that the script mounts (skipped where it cannot).
if(TARGET test_model)
  add_test(NAME model_full_disk
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/full_disk.sh $<TARGET_FILE:test_model> ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(model_full_disk PROPERTIES SKIP_RETURN_CODE 77)
endif()
