# Configures the project with hosts that are not plain host names; each must
# fail at configure time with a message that says why.
#   cmake -DSOURCE=<project> -DWORK=<scratch folder> -P CheckHostSetting.cmake
set(bad_hosts
    "morvellan.example/evil"
    "morvellan.example?v=x"
    "morvellan.example#x"
    "user@morvellan.example"
    "morvellan example"
    "-morvellan.example"
    "morvellan..example"
    "morvellan.example:"
    "morvellan.example:99999"
    "http://morvellan.example"
    "")
set(index 0)
foreach(host IN LISTS bad_hosts ITEMS "")
    math(EXPR index "${index} + 1")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/${index} "-DMORVELLAN_HOST=${host}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(result EQUAL 0 OR NOT output MATCHES "is not a plain host name")
        message(FATAL_ERROR "MORVELLAN_HOST='${host}' was accepted:\n${output}")
    endif()
    message(STATUS "refused: '${host}'")
endforeach()
file(REMOVE_RECURSE ${WORK})
