# Writes a C++ source that holds the bytes of one resource file as a character array.
# Called at build time: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P EmbedResource.cmake
file(READ "${INPUT}" content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(LENGTH "${content}" hexLength)
math(EXPR size "${hexLength} / 2")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\nnamespace purso::resources {\nextern const unsigned char ${SYMBOL}[] = {${bytes}0x00};\nextern const std::size_t ${SYMBOL}Size = ${size};\n}\n")
