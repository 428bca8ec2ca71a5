# Packs a readable style source into a gzip-compressed style package.
# Usage (from the source's folder):
#   cmake -DINPUT=<source file name> -DOUTPUT=<package> -P PackStyle.cmake
file(ARCHIVE_CREATE OUTPUT "${OUTPUT}" PATHS "${INPUT}"
     FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9 MTIME 0)
