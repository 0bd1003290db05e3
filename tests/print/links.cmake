# The print tests drive print jobs over the record views' test data set (browse_fixture.h).
target_link_libraries(${target} PRIVATE browse)
