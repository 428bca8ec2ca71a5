# Runs the leak probe and checks that LeakSanitizer reported every leak
# marked "// reported" in its source, by the line that allocated it, as a
# direct or an indirect leak (an object whose private part points back at
# it is an indirect one): cmake -DPROBE=<leak_probe> -DSOURCE=<leak_probe.cpp>
# -P CheckLeakProbe.cmake
execute_process(COMMAND ${PROBE} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(STRINGS ${SOURCE} lines)
set(number 0)
set(marked 0)
foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "// reported$")
        math(EXPR marked "${marked} + 1")
        string(STRIP "${line}" code)
        if(NOT output MATCHES "leak of[^\n]*\n[^\n]*\n[^\n]*leak_probe.cpp:${number}\n")
            message(FATAL_ERROR "LeakSanitizer did not report the leak at line ${number} (${code}), exit ${result}:\n${output}")
        endif()
        message(STATUS "reported: line ${number}: ${code}")
    endif()
endforeach()
if(marked EQUAL 0)
    message(FATAL_ERROR "no line of ${SOURCE} is marked \"// reported\"")
endif()
