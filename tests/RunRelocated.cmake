# Runs a test binary from a copy in another folder, started from yet another
# working folder, optionally through a symbolic link.
#   cmake -DEXE=<binary> -DFOLDER=<copy into> -DWORKDIR=<cwd> [-DLINK=<link>]
#         [-DARGS=<arguments>] -P RunRelocated.cmake
file(REMOVE_RECURSE "${FOLDER}" "${WORKDIR}")
file(MAKE_DIRECTORY "${FOLDER}" "${WORKDIR}")
file(COPY "${EXE}" DESTINATION "${FOLDER}")
get_filename_component(name "${EXE}" NAME)
set(run "${FOLDER}/${name}")
if(LINK)
    get_filename_component(link_dir "${LINK}" DIRECTORY)
    file(REMOVE_RECURSE "${link_dir}")
    file(MAKE_DIRECTORY "${link_dir}")
    file(CREATE_LINK "${run}" "${LINK}" SYMBOLIC)
    set(run "${LINK}")
endif()
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${run}" ${args} WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name} failed: ${result}")
endif()
