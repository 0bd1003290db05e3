# The reliability loops run the real programs, like the end-to-end tests.
add_dependencies(${target} spulwerk zeilomat runtime_files)
if(SPULWERK_SANITIZE)
  # The programs run many times slower there: the loops visit a sample of the operations.
  target_compile_definitions(${target} PRIVATE SPULWERK_SANITIZED_PROGRAMS=1)
endif()
