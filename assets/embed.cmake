# Turns one binary file into a C++ source that defines an accessor from
# assets.h returning the file's bytes.
#
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<accessor name> -P embed.cmake
#
# Run by assets/CMakeLists.txt at build time; the output lives in the build tree.

foreach(var INPUT OUTPUT FUNCTION)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "embed.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "embed.cmake: ${INPUT} does not exist")
endif()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
  message(FATAL_ERROR "embed.cmake: ${INPUT} is empty")
endif()
math(EXPR byte_count "${hex_length} / 2")

# 16 bytes per line, each written as 0xNN.
string(REPEAT "[0-9a-f]" 32 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")

get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from assets/${name} by assets/embed.cmake. Do not edit.
#include \"assets/assets.h\"

namespace zorbicle::assets {

static const unsigned char k${FUNCTION}Bytes[${byte_count}] = {
${bytes}
};

Blob ${FUNCTION}() { return {k${FUNCTION}Bytes, sizeof k${FUNCTION}Bytes}; }

}  // namespace zorbicle::assets
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
