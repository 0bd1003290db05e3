# The pseudo-terminal test drives a small probe program on the real terminal display, and
# reads its output through the terminal model of the display tests.
add_executable(pty_probe ${CMAKE_CURRENT_SOURCE_DIR}/pty/probe/pty_probe.cpp)
target_link_libraries(pty_probe PRIVATE pc)
set_target_properties(pty_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(test_pty pty_probe)
target_compile_definitions(test_pty PRIVATE PTY_PROBE="$<TARGET_FILE:pty_probe>")
target_sources(test_pty PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/displays/vt_screen.cpp)
# The starter's and PRNCHECK's tests run the real programs of build/bin.
foreach(program sw startchk spulwerk prncheck runtime_files)
  if(TARGET ${program})
    add_dependencies(test_pty ${program})
  endif()
endforeach()
# The data set lock test runs the data set tool beside SPULWERK.
add_dependencies(test_pty mkdataset)
