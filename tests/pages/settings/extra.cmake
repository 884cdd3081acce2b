# The settings page's Windows tests run the real application with its pages.
if(WIN32 AND TARGET test_pages_settings)
  set_tests_properties(test_pages_settings PROPERTIES RESOURCE_LOCK kelmora_main_window)
endif()
