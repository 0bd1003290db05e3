# The tests read the generated share files and run the generators themselves.
add_dependencies(${target} runtime_files helpgen itrgen)
