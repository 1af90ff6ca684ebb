# Every dependency is a Debian package (see ./dev setup); nothing is fetched at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)
find_package(RapidJSON REQUIRED)
find_package(pugixml REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(ZLIB REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(tl-expected REQUIRED)
# The GPU renderer: GL entry points, headless contexts; windows through SDL2 (below).
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
# Physics: Bullet's collision library only (no dynamics). Models: glTF 2.0 through tinygltf.
find_package(Bullet REQUIRED CONFIG)
find_package(TinyGLTF REQUIRED CONFIG)
# Images: PNG in and out through libspng, JPEG (web pictures) through libturbojpeg.
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)

pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
# Windows, input and sound: SDL2, SDL2_mixer on its audio device; Ogg Vorbis decoded whole with
# libvorbisfile.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
if(HEARTH_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(HEARTH_BENCH)
  find_package(benchmark REQUIRED)
endif()

# RapidJSON ships variables only; wrap them so targets can link it like the rest.
if(NOT TARGET hearth::rapidjson)
  add_library(hearth_rapidjson INTERFACE)
  target_include_directories(hearth_rapidjson SYSTEM INTERFACE ${RapidJSON_INCLUDE_DIRS})
  target_compile_definitions(hearth_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)
  add_library(hearth::rapidjson ALIAS hearth_rapidjson)
endif()
# Standalone asio from libasio-dev.
if(NOT TARGET hearth::asio)
  add_library(hearth_asio INTERFACE)
  target_compile_definitions(hearth_asio INTERFACE ASIO_STANDALONE)
  target_link_libraries(hearth_asio INTERFACE Threads::Threads)
  add_library(hearth::asio ALIAS hearth_asio)
endif()
# Bullet's config file gives relative names; wrap the collision part in one target.
if(NOT TARGET hearth::bullet)
  add_library(hearth_bullet INTERFACE)
  target_include_directories(hearth_bullet SYSTEM INTERFACE /usr/include/bullet)
  target_link_libraries(hearth_bullet INTERFACE BulletCollision LinearMath)
  add_library(hearth::bullet ALIAS hearth_bullet)
endif()
# Recast and Detour (librecast-dev) ship neither a CMake config nor a pkg-config file.
if(NOT TARGET hearth::recast)
  find_library(HEARTH_RECAST_LIB Recast REQUIRED)
  find_library(HEARTH_DETOUR_LIB Detour REQUIRED)
  find_library(HEARTH_DETOUR_CROWD_LIB DetourCrowd REQUIRED)
  find_path(HEARTH_RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
  add_library(hearth_recast INTERFACE)
  target_include_directories(hearth_recast SYSTEM INTERFACE ${HEARTH_RECAST_INCLUDE_DIR})
  target_link_libraries(hearth_recast INTERFACE ${HEARTH_DETOUR_CROWD_LIB} ${HEARTH_DETOUR_LIB}
                                                ${HEARTH_RECAST_LIB})
  add_library(hearth::recast ALIAS hearth_recast)
endif()
# Video: FFmpeg's demuxers, decoders, picture scaler and resampler (the engine's video player).
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
