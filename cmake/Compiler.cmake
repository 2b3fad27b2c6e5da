set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_FLAGS_DEBUG "-g1")
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
if(NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endif()

# The programs find the content package beside their own folder.
cmake_path(GET CMAKE_RUNTIME_OUTPUT_DIRECTORY PARENT_PATH PACKAGE_DIR)
cmake_path(APPEND PACKAGE_DIR package)
set(GENERATED_DIR ${PROJECT_BINARY_DIR}/Classes)

# The rules depend on float arithmetic staying exactly as written.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off)
add_link_options(-fuse-ld=mold)
# Each function in a section of its own, so that the game's programs can be linked with the code of their start in
# one place (brannoch_start_order).
add_compile_options(-ffunction-sections)

option(BRANNOCH_SANITIZE "Build with the sanitizers and the fuzzers' hooks; needs Clang" OFF)
if(BRANNOCH_SANITIZE)
    # Debian's rapidjson adds offsets to a null pointer, which is harmless and not ours to mend.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=pointer-overflow -fno-sanitize-recover=all
        -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS "SHELL:-Xclang -fno-pch-timestamp")
    add_link_options(-fsanitize=address,undefined)
endif()
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Each class has an init() with arguments of its own, by design.
    add_compile_options(-Wno-overloaded-virtual)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

set(STANDARD_HEADERS <algorithm> <array> <cmath> <deque> <functional> <map> <memory> <optional> <set> <span> <string>
    <string_view> <unordered_map> <variant> <vector>)
set(GAME_HEADERS ${STANDARD_HEADERS} <fmt/format.h> <engine/Engine.h>)
