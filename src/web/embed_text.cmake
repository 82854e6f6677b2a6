# Writes the file INPUT into the C++ source OUTPUT as the character array NAME (in namespace
# zanto::web), with a closing zero, byte for byte, whatever characters it holds.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Lines of a reasonable length for the compiler and for anyone who opens the file.
string(REGEX REPLACE "((\\'[^']*\\',){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
  "// Made at build time from ${INPUT}.\n"
  "#include \"web/scoreboard_script.h\"\n\n"
  "namespace zanto::web {\n\n"
  "const char ${NAME}[] = {\n${bytes}'\\0'};\n\n"
  "}  // namespace zanto::web\n")
