# The scrolling cards' Windows tests run the real application with its pages.
kel_window_test(test_pages_cards)
# Its wheel steps are judged picture by picture as Wine puts them on the display: nothing else
# runs beside it.
if(WIN32 AND TARGET test_pages_cards)
  set_tests_properties(test_pages_cards PROPERTIES RUN_SERIAL TRUE)
endif()
