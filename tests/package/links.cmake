# The package is made from the finished build, with every installed program in it.
target_compile_definitions(${target} PRIVATE SPULWERK_BUILD_DIR="${CMAKE_BINARY_DIR}")
foreach(program spulwerk sw startchk zeilomat prncheck swcsv mkdataset runtime_files)
  if(TARGET ${program})
    add_dependencies(${target} ${program})
  endif()
endforeach()
