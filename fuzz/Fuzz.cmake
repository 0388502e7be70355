# Pulled into the game's own CMake project by the "sanitize" preset (CMAKE_PROJECT_MergeRoll_INCLUDE):
# the libFuzzer targets are added once the top-level list has defined the game's core library, so
# they link the very objects the sanitized tests run on (compiled with clang's sanitizers and the
# fuzzer's coverage instrumentation), and the core is compiled once for both.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL include "${CMAKE_SOURCE_DIR}/fuzz/Targets.cmake")
