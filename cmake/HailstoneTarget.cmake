# Link-time optimisation of the native Release build with GCC: the game's frame crosses many small
# files (a component asks the scene, the scene the physics world, the world its records), and
# across files nothing is inlined. Every object carries both its compiled code and the compiler's
# own form ("fat"), so only the programs that ask for it (hailstone_link_time_optimised) pay for
# the optimisation at link; the test programs link the compiled code as before.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT EMSCRIPTEN
   AND NOT HAILSTONE_SANITIZE)
    set(HAILSTONE_LTO ON)
else()
    set(HAILSTONE_LTO OFF)
endif()

function(hailstone_link_time_optimised target)
    set_property(TARGET ${target} PROPERTY HAILSTONE_LINK_TIME_OPTIMISED ON)
    if(HAILSTONE_LTO AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # Inlining std::string's appends across files, GCC 12 warns of a copy longer than memory
        # can hold (its bug 105329 again); the warning names library code, never ours.
        target_link_options(${target} PRIVATE -Wno-stringop-overflow)
    endif()
endfunction()

# Settings every Hailstone target shares: warnings set per target (errors with HAILSTONE_WERROR,
# which `./dev warnings` builds with), and the sanitizers when asked for. Libraries from the system
# (Box2D, SDL2, GoogleTest, ...) are included as system headers, so only our own code is judged.
function(hailstone_target_settings target)
    if(HAILSTONE_LTO)
        target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC optimises at link whenever it meets its own form (in our objects or in Box2D's, which
        # cmake/native_box2d.sh builds so), unless told not to.
        set(asked $<BOOL:$<TARGET_PROPERTY:HAILSTONE_LINK_TIME_OPTIMISED>>)
        set(optimised $<AND:$<BOOL:${HAILSTONE_LTO}>,${asked}>)
        target_link_options(${target} PRIVATE $<IF:${optimised},-flto=auto,-fno-lto>)
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
        -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override -Wold-style-cast -Wcast-qual
        -Wformat-security -Wimplicit-fallthrough -Wextra-semi)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wduplicated-cond -Wduplicated-branches)
    endif()
    if(HAILSTONE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # GCC 12 warns falsely about std::string's own copies when it inlines them at -O3
        # (its bug 105329); the warning names library code, never ours.
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(HAILSTONE_SANITIZE)
        # float-cast-overflow is not part of "undefined": a float too large for the integer it
        # is truncated to must fail the suite too.
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
            -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
    endif()
endfunction()

# Sets `out` to the .cpp files under the FOLDERS of `root`, less the files EXCLUDE names
# (relative to `root`).
function(hailstone_glob_sources out root)
    cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE" ${ARGN})
    set(sources)
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${root}/${excluded})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Collects the sources of some folders of src/ into one static library. Folders grow file by file,
# so the sources are globbed; EXCLUDE names files (relative to src/) that belong to another target.
function(hailstone_folder_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;LIBRARIES" ${ARGN})
    hailstone_glob_sources(sources ${PROJECT_SOURCE_DIR}/src FOLDERS ${ARG_FOLDERS}
        EXCLUDE ${ARG_EXCLUDE})
    if(NOT sources)
        # A folder that has no code yet still gives a library, so the targets that link it build.
        set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
        file(WRITE ${placeholder} "// ${target} has no sources yet.\n")
        set(sources ${placeholder})
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES})
    hailstone_target_settings(${target})
endfunction()
