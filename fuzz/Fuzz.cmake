# Pulled into the game's own CMake project by the "fuzz" preset (CMAKE_PROJECT_MergeRoll_INCLUDE):
# the libFuzzer targets are added once the top-level list has defined the game's core library, so
# the core is built exactly as for the game, only with clang's fuzzing and sanitizer instrumentation.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL include "${CMAKE_SOURCE_DIR}/fuzz/Targets.cmake")
