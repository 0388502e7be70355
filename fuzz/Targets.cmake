# libFuzzer targets (clang only); configured through the "sanitize" preset and run by scripts/fuzz.sh.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz targets need clang's libFuzzer (configure with the sanitize preset)")
endif()

foreach(target board_save pref_file text_table driver_script)
  add_executable(fuzz_${target} "${CMAKE_SOURCE_DIR}/fuzz/${target}.cpp")
  target_link_libraries(fuzz_${target} PRIVATE mergeroll_driver)
  target_compile_options(fuzz_${target} PRIVATE ${MR_WARNINGS})
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
endforeach()
