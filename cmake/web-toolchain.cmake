# The web build: the same sources compiled to WebAssembly by Debian's
# emscripten. The web preset of CMakePresets.json configures build-web/
# with it (cmake --preset web), as ./web.sh does.
find_program(QRB_EMCC emcc REQUIRED)
get_filename_component(QRB_EMCC_REAL "${QRB_EMCC}" REALPATH)
get_filename_component(QRB_EMSCRIPTEN_ROOT "${QRB_EMCC_REAL}" DIRECTORY)
include("${QRB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# Only the programs and the page: no tests, benchmarks or install rules.
set(QRB_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(QRB_BUILD_BENCH OFF CACHE BOOL "" FORCE)
