# Builds the program, and the test programs that once broke there, with
# CMake's default generator on Linux (Unix Makefiles) and with a generator
# of several configurations (Ninja Multi-Config, as Visual Studio and Xcode
# work): cmake -DSOURCE=<source> -DWORK=<folder> -P OtherGenerators.cmake
file(REMOVE_RECURSE "${WORK}")
foreach(generator "Unix Makefiles" "Ninja Multi-Config")
    string(REPLACE " " "-" folder "${generator}")
    set(build "${WORK}/${folder}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G ${generator}
                -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
        RESULT_VARIABLE failed OUTPUT_QUIET)
    if(failed)
        message(FATAL_ERROR "${generator}: configuring failed")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} --build ${build} --config Release --parallel 2
                --target morvellan pages tst_stylemanager tst_update_althost
        RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
        message(FATAL_ERROR "${generator}: building failed:\n${output}")
    endif()
    message(STATUS "${generator}: the program and the test programs built")
endforeach()
file(REMOVE_RECURSE "${WORK}")
