# Builds a file that includes a facade and files that include the web
# engine in each spelling, with ui/'s settings: the first must build, the
# others must fail for want of the engine's header or at the fence before it.
# cmake -DBUILD=<build folder> -DCONFIG=<config> -P CheckEngineHidden.cmake
function(build_probe probe)
    execute_process(
        COMMAND ${CMAKE_COMMAND} --build ${BUILD} --config ${CONFIG} --target layers_${probe}
        RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(failed ${failed} PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

build_probe(ui_uses_a_facade)
if(failed)
    message(FATAL_ERROR "a facade included from ui/ did not build:\n${output}")
endif()
foreach(probe ui_includes_the_engine ui_includes_the_engine_by_module)
    build_probe(${probe})
    if(NOT failed)
        message(FATAL_ERROR "${probe}: the web engine's header included from ui/ built")
    endif()
    if(NOT output MATCHES "QWebEngineView: No such file|reaches the web engine only through")
        message(FATAL_ERROR "${probe}: the build failed, but not for the engine's header:\n${output}")
    endif()
endforeach()
message(STATUS "ui/ builds with a facade and not with the web engine's header in either spelling")
