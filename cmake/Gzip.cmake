# Compresses one file with gzip, reproducibly: no name and no time stamp in
# the header (CMake's own gzip writes the time), where gzip is at hand.
# Usage (from the source's folder):
#   cmake -DINPUT=<file name> -DOUTPUT=<compressed file> -P Gzip.cmake
find_program(gzip gzip)
if(gzip)
    execute_process(COMMAND ${gzip} -9nc ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip failed on ${INPUT}")
    endif()
else()
    file(ARCHIVE_CREATE OUTPUT "${OUTPUT}" PATHS "${INPUT}"
         FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9 MTIME 0)
endif()
