# The pages as the build completes them.
target_compile_definitions(${target} PRIVATE SPULWERK_MAN_DIR="${CMAKE_BINARY_DIR}/share/man/man1")
