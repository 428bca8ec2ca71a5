# Builds a file that includes a facade and one that includes the web engine,
# each with ui/'s settings: the first must build, the second must fail for
# want of the engine's header.
# cmake -DBUILD=<build folder> -DCONFIG=<config> -P CheckEngineHidden.cmake
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD} --config ${CONFIG} --target layers_ui_uses_a_facade
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
    message(FATAL_ERROR "a facade included from ui/ did not build:\n${output}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD} --config ${CONFIG} --target layers_ui_includes_the_engine
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT failed)
    message(FATAL_ERROR "the web engine's header included from ui/ built")
endif()
if(NOT output MATCHES "QWebEngineView")
    message(FATAL_ERROR "building the engine include failed, but not for the header:\n${output}")
endif()
message(STATUS "ui/ builds with a facade and not with the web engine's header")
