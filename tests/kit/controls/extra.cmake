# A real click at a point of the screen: never beside another test whose window may stand there.
if(WIN32 AND TARGET test_kit_controls)
  set_tests_properties(test_kit_controls PROPERTIES RESOURCE_LOCK kelmora_main_window)
endif()
