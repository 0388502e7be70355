# The browser build: one page (index.html from web/shell.html), one .js and one .wasm.
# Language tables are compiled in, so there is no preloaded data file.

set(MR_WEB_DIR "${CMAKE_SOURCE_DIR}/web")
set(MR_WEB_JS
    "${MR_WEB_DIR}/js/canvas-replay.js"
    "${MR_WEB_DIR}/js/input.js"
    "${MR_WEB_DIR}/js/audio.js"
    "${MR_WEB_DIR}/js/page.js")

file(GLOB MR_WEB_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp")
add_executable(mergeroll "${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp" ${MR_WEB_SOURCES})
target_link_libraries(mergeroll PRIVATE mergeroll_core)
target_compile_options(mergeroll PRIVATE ${MR_WARNINGS})
set_target_properties(mergeroll PROPERTIES OUTPUT_NAME "index" SUFFIX ".html")

# Small download first: size-optimised code for the browser only, growable memory instead of a
# large fixed heap, no filesystem (saves go to localStorage), and exceptions left uncaught (the
# game does not use them; an escaped one aborts as it would natively).
set(MR_WEB_LINK
    "-sENVIRONMENT=web"
    "-sALLOW_MEMORY_GROWTH=1"
    "-sINITIAL_MEMORY=16777216"
    "-sTOTAL_STACK=1048576"
    "-sFILESYSTEM=0"
    "-sDISABLE_EXCEPTION_CATCHING=1"
    "-sMALLOC=emmalloc"
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8"
    "-sINCOMING_MODULE_JS_API=canvas,print,printErr,onAbort,locateFile"
    "-sTEXTDECODER=2"
    "-sMINIFY_HTML=0"  # Debian's emscripten calls a missing htmlmin; the shell is small anyway
    "--shell-file=${MR_WEB_DIR}/shell.html")
foreach(js IN LISTS MR_WEB_JS)
  list(APPEND MR_WEB_LINK "--pre-js=${js}")
endforeach()

if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel" OR CMAKE_BUILD_TYPE STREQUAL "Release")
  # Link-time optimisation trims about 4 % of the gzipped wasm. Closure is not used: Debian's
  # emscripten has no closure compiler to run offline.
  target_compile_options(mergeroll_core PRIVATE -Oz -flto)
  target_compile_options(mergeroll PRIVATE -Oz -flto)
  list(APPEND MR_WEB_LINK "-Oz" "-flto" "-sASSERTIONS=0")
else()
  list(APPEND MR_WEB_LINK "-O1" "-sASSERTIONS=1")
endif()

target_link_options(mergeroll PRIVATE ${MR_WEB_LINK})
set_property(TARGET mergeroll APPEND PROPERTY LINK_DEPENDS "${MR_WEB_DIR}/shell.html" ${MR_WEB_JS})
