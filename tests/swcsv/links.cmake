# The swcsv tests call its library directly and run the program, beside mkdataset and the
# demo catalogue.
target_link_libraries(${target} PRIVATE swcsv_lib)
add_dependencies(${target} swcsv mkdataset runtime_files)
