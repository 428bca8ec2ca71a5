# Read by cpack for each generator.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(dpkg_shlibdeps dpkg-shlibdeps)
    if(NOT dpkg_shlibdeps)
        message(FATAL_ERROR
            "dpkg-shlibdeps is needed to list the package's dependencies: "
            "install the Debian package dpkg-dev.")
    endif()
endif()
