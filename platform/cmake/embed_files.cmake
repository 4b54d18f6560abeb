# Script mode (cmake -P): writes OUTPUT, a C++ file that holds each file of
# FILES (symbol=path entries between "|") as `extern const unsigned char symbol[]`
# with `extern const size_t symbol_size`, as a resource compiler puts a
# file into a module.
string(REPLACE "|" ";" FILES "${FILES}")
set(text "// Generated from files by embed_files.cmake; do not edit.\n#include <cstddef>\n\n")
foreach(entry IN LISTS FILES)
  string(FIND "${entry}" "=" at)
  string(SUBSTRING "${entry}" 0 ${at} symbol)
  math(EXPR from "${at} + 1")
  string(SUBSTRING "${entry}" ${from} -1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND text "extern const unsigned char ${symbol}[];\nextern const size_t ${symbol}_size;\n")
  # One byte more keeps the array from being empty.
  string(APPEND text "const unsigned char ${symbol}[] = {\n    ${bytes}0x00};\n")
  string(APPEND text "const size_t ${symbol}_size = ${size};\n\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
