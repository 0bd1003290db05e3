# The demo catalogue DEMO.DAT / DEMO.STR, built from demo_films.txt by mkdataset.
set(DEMO_SOURCE ${CMAKE_CURRENT_LIST_DIR}/demo_films.txt)
set(DEMO_OUTPUTS ${SPULWERK_SHARE_DIR}/DEMO.DAT ${SPULWERK_SHARE_DIR}/DEMO.STR)
# The files carry a fixed time stamp, older than their sources, so the build keeps a stamp
# file of its own to know they are up to date.
set(DEMO_STAMP ${CMAKE_CURRENT_BINARY_DIR}/demo_catalogue.stamp)
add_custom_command(
  OUTPUT ${DEMO_STAMP}
  BYPRODUCTS ${DEMO_OUTPUTS}
  COMMAND $<TARGET_FILE:mkdataset> --force ${SPULWERK_SHARE_DIR}/DEMO ${DEMO_SOURCE}
  # A fixed time stamp (local time), so the demo lists alike on every machine and build.
  COMMAND touch -d "1994-05-01 20:15:00" ${DEMO_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E touch ${DEMO_STAMP}
  DEPENDS mkdataset ${DEMO_SOURCE}
  COMMENT "Building the demo catalogue DEMO.DAT / DEMO.STR"
  VERBATIM)
add_custom_target(demo_catalogue ALL DEPENDS ${DEMO_STAMP})
if(TARGET runtime_files)
  add_dependencies(runtime_files demo_catalogue)
endif()
install(FILES ${DEMO_OUTPUTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/spulwerk)
