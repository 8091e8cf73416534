# Writes OUT, a C++ source holding the text of data files, as korva_embed_text
# (cmake/KorvaEmbed.cmake) asks:
#   KIND=definition  IN, NAME: a window definition that registers itself by
#                    name at load (the file's bytes as an array: any content)
#   KIND=string      IN, SYMBOL, NAMESPACE: const char SYMBOL[], the text
#   KIND=table       FILES ("|"-separated), HEADER, NAMESPACE, TYPE, FUNCTION,
#                    LABEL: a span of TYPE {name, text} in the files' order
# OUT changes only when its content does, so unchanged data compiles nothing.

# The raw-string delimiter must not occur in the text it wraps.
function(korva_embed_read file delimiter out)
  file(READ "${file}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the raw-string delimiter )${delimiter}\"")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(KIND STREQUAL "definition")
  file(READ "${IN}" hex HEX)
  string(LENGTH "${hex}" n)
  math(EXPR size "${n} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(MAKE_C_IDENTIFIER "${NAME}" id)
  set(body "// Generated from ${NAME}; do not edit.\nnamespace {\nconst unsigned char korva_def_${id}[] = {\n${bytes}0};\n[[maybe_unused]] const ::korva::detail::InitHook korva_def_registered_${id} KORVA_REGISTRATION_PRIORITY{[] {\n    ::korva::RegisterDefinition(\"${NAME}\", reinterpret_cast<const char*>(korva_def_${id}), ${size}); }};\n}  // namespace\n")
elseif(KIND STREQUAL "string")
  korva_embed_read("${IN}" korva content)
  get_filename_component(name "${IN}" NAME)
  set(body "// Generated from ${name} at build time; edit the data file, not this.\n")
  string(APPEND body "namespace ${NAMESPACE} {\n" "extern const char ${SYMBOL}[];\n")
  string(APPEND body "const char ${SYMBOL}[] = R\"korva(${content})korva\";\n" "}  // namespace ${NAMESPACE}\n")
elseif(KIND STREQUAL "table")
  string(REPLACE "|" ";" files "${FILES}")
  set(body "// Generated from ${LABEL}; edit those files.\n#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n\nnamespace {\nconstexpr ${TYPE} kFiles[] = {\n")
  foreach(f IN LISTS files)
    korva_embed_read("${f}" korva_sql text)
    get_filename_component(name "${f}" NAME)
    string(APPEND body "  {\"${name}\", R\"korva_sql(${text})korva_sql\"},\n")
  endforeach()
  string(APPEND body "};\n}  // namespace\n\nstd::span<const ${TYPE}> ${FUNCTION}() { return kFiles; }\n\n}  // namespace ${NAMESPACE}\n")
else()
  message(FATAL_ERROR "EmbedText.cmake: KIND must be definition, string or table, not '${KIND}'")
endif()

file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
