# Another process's look at the clipboard, and the real Kelmora.exe closed after copying the
# biggest week picture of a 100-class school made by the native kmr (without it: skipped).
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  add_executable(kel_clip_read ${CMAKE_CURRENT_LIST_DIR}/clip_read_win.cpp)
  target_compile_options(kel_clip_read PRIVATE -municode)
  target_link_options(kel_clip_read PRIVATE -municode)
  kel_e2e(picture_clipboard_e2e ${CMAKE_CURRENT_LIST_DIR}/e2e.sh $<TARGET_FILE:kel_clip_read>
          ${CMAKE_SOURCE_DIR}/build/native/tools/kmr/kmr)
  if(TEST picture_clipboard_e2e)
    set_tests_properties(picture_clipboard_e2e PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endif()
