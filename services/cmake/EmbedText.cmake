# cmake -DIN=<text file> -DOUT=<source> -DSYMBOL=<name> -P EmbedText.cmake
# Writes a C++ source that defines korva::services::<SYMBOL> as the file's text.
file(READ "${IN}" content)
string(FIND "${content}" ")korva\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} contains the raw-string delimiter )korva\"")
endif()
get_filename_component(name "${IN}" NAME)
file(WRITE "${OUT}.tmp"
  "// Generated from ${name} at build time; edit the data file, not this.\n"
  "namespace korva::services {\n"
  "extern const char ${SYMBOL}[];\n"
  "const char ${SYMBOL}[] = R\"korva(${content})korva\";\n"
  "}  // namespace korva::services\n")
file(RENAME "${OUT}.tmp" "${OUT}")
