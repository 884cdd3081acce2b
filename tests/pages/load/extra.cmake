# The page tests run the real main window: they need the window icon too.
if(WIN32 AND TARGET test_pages_load)
  target_link_libraries(test_pages_load PRIVATE kel_icon_res)
endif()
