# The demo catalogue DEMO.DAT / DEMO.STR, built from demo_films.txt by mkdataset.
set(DEMO_SOURCE ${CMAKE_CURRENT_LIST_DIR}/demo_films.txt)
set(DEMO_OUTPUTS ${SPULWERK_SHARE_DIR}/DEMO.DAT ${SPULWERK_SHARE_DIR}/DEMO.STR)
add_custom_command(
  OUTPUT ${DEMO_OUTPUTS}
  COMMAND $<TARGET_FILE:mkdataset> --force ${SPULWERK_SHARE_DIR}/DEMO ${DEMO_SOURCE}
  DEPENDS mkdataset ${DEMO_SOURCE}
  COMMENT "Building the demo catalogue DEMO.DAT / DEMO.STR"
  VERBATIM)
add_custom_target(demo_catalogue ALL DEPENDS ${DEMO_OUTPUTS})
if(TARGET runtime_files)
  add_dependencies(runtime_files demo_catalogue)
endif()
install(FILES ${DEMO_OUTPUTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/spulwerk)
