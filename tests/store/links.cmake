# The store tests run mkdataset (tools) and build data sets with it.
add_dependencies(${target} mkdataset)
