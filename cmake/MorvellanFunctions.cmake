# The maker's web-site host goes verbatim into the update address, so only a
# plain host name is accepted: letters, digits, dots and hyphens, optionally
# followed by :port. Anything else would change what the address means.
function(morvellan_check_host host)
    set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
    if(NOT host MATCHES "^${label}(\\.${label})*(:[0-9]+)?$")
        message(FATAL_ERROR
            "MORVELLAN_HOST='${host}' is not a plain host name: use letters, digits, dots and "
            "hyphens, optionally followed by :port (for example morvellan.example:8080).")
    endif()
    if(host MATCHES ":([0-9]+)$")
        if(CMAKE_MATCH_1 EQUAL 0 OR CMAKE_MATCH_1 GREATER 65535)
            message(FATAL_ERROR
                "MORVELLAN_HOST='${host}' is not a plain host name: the port must be 1 to 65535.")
        endif()
    endif()
endfunction()

# Compresses a file with gzip at build time, as style packages, manual
# pages and changelogs are: morvellan_gzip(<source file> <output file>).
function(morvellan_gzip source output)
    get_filename_component(source_dir ${source} DIRECTORY)
    get_filename_component(source_name ${source} NAME)
    get_filename_component(output_dir ${output} DIRECTORY)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${source_name} -DOUTPUT=${output}
                -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
        WORKING_DIRECTORY ${source_dir}
        DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
        COMMENT "Compressing ${source_name}"
        VERBATIM)
endfunction()

# A library of the platform's machinery (platform/<folder>/): static, on Qt
# Widgets, its headers included by folder (#include "web/PageView.h").
# morvellan_add_machinery(<target> <sources>...)
function(morvellan_add_machinery target)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC ${MORVELLAN_PLATFORM_ROOT})
    target_link_libraries(${target} PUBLIC Qt6::Widgets)
endfunction()

# Keeps a target from the web engine's headers in every spelling: the
# module's own global headers, which each of its headers includes, stand
# here as errors, before Qt's. morvellan_fence_engine(<target>)
function(morvellan_fence_engine target)
    target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/engine-fence)
endfunction()
