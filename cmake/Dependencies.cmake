# Everything comes from the Debian packages in tools/packages.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_program(PROTOC protoc REQUIRED)

pkg_check_modules(ENGINE_LIBS REQUIRED IMPORTED_TARGET sdl2 glesv2 libunibreak)
# Opened by the engine when first needed, so only their headers are used at build time.
pkg_check_modules(LATE_LIBS REQUIRED SDL2_image SDL2_mixer libcurl)
pkg_check_modules(GAME_LIBS REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(HOST_LIBS REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SERVER_LIBS REQUIRED IMPORTED_TARGET cpp-httplib openssl)

# Libraries linked from their archives. Each shared library costs every start the kernel's mapping of it and the
# loader's symbol look-ups across all the others: these took a fifth of the time before main. libcrypto stays
# shared, as the HTTPS library and the server's TLS load it anyway and it gets the system's security updates.
function(brannoch_archives name)
    pkg_check_modules(${name} REQUIRED ${ARGN})
    add_library(${name} INTERFACE)
    target_include_directories(${name} SYSTEM INTERFACE ${${name}_STATIC_INCLUDE_DIRS})
    foreach(library ${${name}_STATIC_LIBRARIES})
        if(library MATCHES "^(m|dl|pthread|crypto)$")
            target_link_libraries(${name} INTERFACE ${library})
            continue()
        endif()
        find_library(ARCHIVE_${library} lib${library}.a HINTS ${${name}_STATIC_LIBRARY_DIRS} REQUIRED)
        target_link_libraries(${name} INTERFACE ${ARCHIVE_${library}})
    endforeach()
endfunction()
brannoch_archives(ENGINE_ARCHIVES freetype2 pugixml)
brannoch_archives(GAME_ARCHIVES protobuf-lite sqlcipher)
