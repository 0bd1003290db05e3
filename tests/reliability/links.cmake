# The reliability loops run the real programs, like the end-to-end tests.
add_dependencies(${target} spulwerk zeilomat runtime_files)
