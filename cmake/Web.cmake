# The browser build: mergeroll_web is the page (index.html from web/shell.html, one .js and one .wasm:
# the web backend, src/platform/web/, and its entry point on the game's core). The build leaves the
# whole site in build/web/site/ (the page, the manifest, the icon and the service worker), ready to
# be served as it is. Language tables are compiled in, so there is no preloaded data file.

set(MR_WEB_DIR "${CMAKE_SOURCE_DIR}/web")
set(MR_WEB_JS
    "${MR_WEB_DIR}/js/canvas-replay.js"
    "${MR_WEB_DIR}/js/input.js"
    "${MR_SOUND_RECIPES_JS}"
    "${MR_WEB_DIR}/js/audio.js"
    "${MR_WEB_DIR}/js/services.js"
    "${MR_WEB_DIR}/js/online.js"
    "${MR_WEB_DIR}/js/shell.js"
    "${MR_WEB_DIR}/js/page.js")

set(MR_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(MR_SITE_FILES manifest.webmanifest icon.svg)

# libc++'s leaner std::function: a callable is an invoker and, only when it needs one, a manager,
# instead of a class with a vtable, copy and type-name functions per lambda. It trims about 20 KB of
# gzip (the art and the screens hold several hundred lambdas). Everything in the page is compiled
# with it and no std::function crosses into the prebuilt runtime, so the two layouts never meet.
target_compile_definitions(mergeroll_core PUBLIC _LIBCPP_ABI_OPTIMIZED_FUNCTION)
# No RTTI: the type names and type_info of every polymorphic class cost about 13 KB of gzip.
target_compile_options(mergeroll_core PUBLIC -fno-rtti)

add_executable(mergeroll_web ${MR_WEB_MAIN} ${MR_WEB_SOURCES})
target_link_libraries(mergeroll_web PRIVATE mergeroll_core)
target_compile_options(mergeroll_web PRIVATE ${MR_WARNINGS})
set_target_properties(mergeroll_web PROPERTIES OUTPUT_NAME "index" SUFFIX ".html"
                                               RUNTIME_OUTPUT_DIRECTORY "${MR_SITE_DIR}")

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

# The optimisation level of the browser build, chosen by measurement: bench/web_scenes.mjs
# ("game ms", the game's own frame run in bursts) and bench/web_size_and_first_frame.sh (the
# download). Emscripten's -Os and -Oz also turn off the compiler's own inlining (INLINING_LIMIT):
# every function not declared inline is marked noinline, so link-time optimisation cannot fold even
# a two-line helper into its caller, and the wasm optimiser later inlines single-caller functions
# with their stack frames left in place. Letting the compiler inline again at -Oz (whose inliner
# only takes what shrinks the code) measured, side by side in one run: index.wasm 289.9 KB gzip
# against -Os's 311.1 KB, and the game's frame 0.040 / 0.076 / 0.056 ms (board full / catalogue +
# offline dialog / Endless run) against -Os's 0.062 / 0.109 / 0.090 ms. Inlining at -Os instead
# grows the wasm to 346.6 KB. Try another level with
# `cmake --preset web -B build/web-O2 -DMR_WEB_OPT=-O2`.
set(MR_WEB_OPT "-Oz" CACHE STRING "Optimisation level of the browser build (-Oz, -Os, -O2, -O3)")
# No exceptions in the page: none is caught there (DISABLE_EXCEPTION_CATCHING below), so a throw
# already ends the game as abort() does; without them the library code that builds and throws
# error objects goes too (about 2 KB of gzip).
target_compile_options(mergeroll_core PRIVATE -fno-exceptions)
target_compile_options(mergeroll_web PRIVATE -fno-exceptions)
if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel" OR CMAKE_BUILD_TYPE STREQUAL "Release")
  # Link-time optimisation trims about 4 % of the gzipped wasm. Closure is not used: Debian's
  # emscripten has no closure compiler to run offline.
  target_compile_options(mergeroll_core PRIVATE ${MR_WEB_OPT} -sINLINING_LIMIT=0 -flto)
  target_compile_options(mergeroll_web PRIVATE ${MR_WEB_OPT} -sINLINING_LIMIT=0 -flto)
  list(APPEND MR_WEB_LINK "${MR_WEB_OPT}" "-flto" "-sASSERTIONS=0")
else()
  list(APPEND MR_WEB_LINK "-O1" "-sASSERTIONS=1")
endif()

target_link_options(mergeroll_web PRIVATE ${MR_WEB_LINK})

# Debian's emscripten runs its JS optimiser under node at link time, and that needs acorn from
# Debian's node modules (package node-acorn) on NODE_PATH. The link step gets it itself, so a bare
# `cmake --build` works from any shell.
if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
  set(MR_NODE_PATH "$ENV{NODE_PATH}")
else()
  find_path(MR_ACORN_PARENT acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs /usr/lib/node_modules
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT MR_ACORN_PARENT)
    message(FATAL_ERROR "acorn for emscripten's JS optimiser not found: install Debian's node-acorn")
  endif()
  set(MR_NODE_PATH "${MR_ACORN_PARENT}")
endif()
set_target_properties(mergeroll_web PROPERTIES CXX_LINKER_LAUNCHER
                                               "${CMAKE_COMMAND};-E;env;NODE_PATH=${MR_NODE_PATH}")
# The page's JS (emscripten's glue and web/js/) is only stripped of white space by the link; terser
# (Debian's package) also shortens names and folds constants, about 5 KB of gzip. Property names are
# left alone, and so are the globals the page's own script (Module) and the tests (the MR* modules)
# reach by name.
if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel" OR CMAKE_BUILD_TYPE STREQUAL "Release")
  find_program(MR_TERSER terser)
  set(MR_TERSER_MANGLE "toplevel=true,reserved=[Module,MRCanvas,MRAudio,MRShell,MRInput,MRPage,MRServices,MRSaveGuard]")
  if(NOT MR_TERSER)
    message(FATAL_ERROR "terser not found: install Debian's terser (scripts/install-deps.sh does)")
  endif()
  add_custom_command(
    TARGET mergeroll_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${MR_NODE_PATH} ${MR_TERSER} "${MR_SITE_DIR}/index.js" --compress
            passes=2,toplevel=true --mangle ${MR_TERSER_MANGLE} --ecma 2017 -o "${MR_SITE_DIR}/index.js"
    COMMENT "Site: index.js through terser"
    VERBATIM)
endif()
set_property(TARGET mergeroll_web APPEND PROPERTY LINK_DEPENDS "${MR_WEB_DIR}/shell.html" ${MR_WEB_JS})

# The page's other files, copied whenever they change; part of every build, so a page served from
# the site folder never asks for a file that is not there.
set(MR_SITE_COPIES)
foreach(name IN LISTS MR_SITE_FILES)
  add_custom_command(
    OUTPUT "${MR_SITE_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${MR_WEB_DIR}/${name}" "${MR_SITE_DIR}/${name}"
    DEPENDS "${MR_WEB_DIR}/${name}"
    COMMENT "Site: ${name}")
  list(APPEND MR_SITE_COPIES "${MR_SITE_DIR}/${name}")
endforeach()
# The app's icons, drawn from the game's own art through the cairo renderer by the same icon tool
# as the native mergeroll-icons, built for this machine from cmake/icons (the art and the renderer
# only): nothing drawn elsewhere goes into the site.
include(ExternalProject)
find_program(MR_HOST_CXX NAMES g++ c++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(MR_HOST_ICONS "${CMAKE_BINARY_DIR}/icons-host/mergeroll-icons")
set(MR_HOST_ARGS -DMR_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${MR_HOST_CXX})
ExternalProject_Add(
  mergeroll_icons_host
  SOURCE_DIR "${CMAKE_SOURCE_DIR}/cmake/icons"
  BINARY_DIR "${CMAKE_BINARY_DIR}/icons-host"
  CMAKE_ARGS ${MR_HOST_ARGS}
  BUILD_BYPRODUCTS "${MR_HOST_ICONS}"
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
# Bot runs recorded by the page's own core under node, for the native replay to check
# (bench/replay_sweep.sh); not part of the site.
add_executable(mergeroll_runbot ${MR_RUNBOT_MAIN})
target_link_libraries(mergeroll_runbot PRIVATE mergeroll_core)
target_compile_options(mergeroll_runbot PRIVATE ${MR_WARNINGS})
target_link_options(mergeroll_runbot PRIVATE "-sENVIRONMENT=node" "-sALLOW_MEMORY_GROWTH=1"
                    "-sDISABLE_EXCEPTION_CATCHING=1" "-sSINGLE_FILE=1" "-sWASM_ASYNC_COMPILATION=0" "-O1")
set_target_properties(mergeroll_runbot PROPERTIES SUFFIX ".js" CXX_LINKER_LAUNCHER
                                                  "${CMAKE_COMMAND};-E;env;NODE_PATH=${MR_NODE_PATH}")
set(MR_ICON_FILES icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
set(MR_ICON_OUTPUTS)
foreach(name IN LISTS MR_ICON_FILES)
  list(APPEND MR_ICON_OUTPUTS "${MR_SITE_DIR}/${name}")
endforeach()
add_custom_command(
  OUTPUT ${MR_ICON_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${MR_SITE_DIR}"
  COMMAND "${MR_HOST_ICONS}" "${MR_SITE_DIR}"
  DEPENDS mergeroll_icons_host "${MR_HOST_ICONS}"
  COMMENT "Site: the app's icons")
list(APPEND MR_SITE_COPIES ${MR_ICON_OUTPUTS})

# The worker last, stamped with the build it caches (the page, its code and every file above).
set(MR_CACHED_FILES index.html index.js index.wasm ${MR_SITE_FILES} ${MR_ICON_FILES})
string(REPLACE ";" "," MR_CACHED_LIST "${MR_CACHED_FILES}")  # one word on the command line
add_custom_command(
  OUTPUT "${MR_SITE_DIR}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${MR_WEB_DIR}/sw.js -DOUT=${MR_SITE_DIR}/sw.js -DSITE=${MR_SITE_DIR}
          -DFILES=${MR_CACHED_LIST} -P ${CMAKE_SOURCE_DIR}/cmake/StampWorker.cmake
  DEPENDS "${MR_WEB_DIR}/sw.js" ${MR_SITE_COPIES} mergeroll_web "${CMAKE_SOURCE_DIR}/cmake/StampWorker.cmake"
  COMMENT "Site: sw.js for this build")
list(APPEND MR_SITE_COPIES "${MR_SITE_DIR}/sw.js")
add_custom_target(mergeroll_site ALL DEPENDS ${MR_SITE_COPIES})
add_dependencies(mergeroll_site mergeroll_web)
