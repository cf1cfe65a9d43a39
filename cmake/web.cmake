# The browser build (Emscripten). SDL2, Bullet and Recast/Detour come from Debian's source packages,
# compiled for the web by scripts/web into MOAT_WEB_PREFIX; OpenAL and WebGL 2 come with Emscripten.
set(MOAT_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the web builds of SDL2, Bullet and Recast/Detour")
if(NOT MOAT_WEB_PREFIX OR NOT EXISTS "${MOAT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "web build: MOAT_WEB_PREFIX must name the folder scripts/web fills (libSDL2.a not found in '${MOAT_WEB_PREFIX}/lib')")
endif()

# Header-only libraries from the host's Debian packages, linked into the prefix by scripts/web so that no
# host system header is on the web compiler's path.
set(MOAT_WEB_INCLUDE "${MOAT_WEB_PREFIX}/include")

# A sequence that awaits another hands control straight to it (a tail call), which WebAssembly has as
# its tail-call feature (in every current browser). The C++ library still spells coroutines as
# std::experimental and warns that this will change: the engine's header bridges both.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

function(moat_web_engine_deps target)
  target_include_directories(${target} SYSTEM PUBLIC
    ${MOAT_WEB_INCLUDE} ${MOAT_WEB_INCLUDE}/SDL2 ${MOAT_WEB_INCLUDE}/bullet ${MOAT_WEB_INCLUDE}/recastnavigation
    ${MOAT_WEB_INCLUDE}/stb)
  # stb's implementations: the desktop links Debian's libstb, the web compiles them here.
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/web/stb_impl.c)
  set(L ${MOAT_WEB_PREFIX}/lib)
  target_link_libraries(${target} PUBLIC
    ${L}/libSDL2.a
    ${L}/libBulletDynamics.a ${L}/libBulletCollision.a ${L}/libLinearMath.a
    ${L}/libDetourTileCache.a ${L}/libDetourCrowd.a ${L}/libDetour.a ${L}/libRecast.a
    openal)
endfunction()

function(moat_web_executable target)
  # A plain .js and .wasm: the page is our own (web/index.html).
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,callMain,ENV]
    -sEXPORTED_FUNCTIONS=[_main]
    -lidbfs.js -lopenal
    "--embed-file=${font}@${font}")
endfunction()
