# Everything comes from the Debian packages in tools/packages.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_program(PROTOC protoc REQUIRED)

pkg_check_modules(ENGINE_LIBS REQUIRED IMPORTED_TARGET sdl2 glesv2 freetype2 libunibreak pugixml)
# Opened by the engine when first needed, so only their headers are used at build time.
pkg_check_modules(LATE_LIBS REQUIRED SDL2_image SDL2_mixer libcurl)
pkg_check_modules(GAME_LIBS REQUIRED IMPORTED_TARGET protobuf-lite sqlcipher libcrypto)
pkg_check_modules(HOST_LIBS REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SERVER_LIBS REQUIRED IMPORTED_TARGET cpp-httplib openssl)
