# Runs the leak probe and checks that LeakSanitizer reported both of its
# leaks: cmake -DPROBE=<leak_probe> -P CheckLeakProbe.cmake
execute_process(COMMAND ${PROBE} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
foreach(leak requestStarted acceptNavigationRequest)
    if(NOT output MATCHES "Direct leak[^\n]*\n[^\n]*\n[^\n]*${leak}[^\n]*leak_probe.cpp")
        message(FATAL_ERROR "LeakSanitizer did not report the leak in ${leak} (exit ${result}):\n${output}")
    endif()
endforeach()
message(STATUS "LeakSanitizer reported the leaks in requestStarted and acceptNavigationRequest")
