# Turns one window definition file into a C++ fragment that registers it.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
string(MAKE_C_IDENTIFIER "${NAME}" id)
file(WRITE ${OUT}.tmp "// Generated from ${NAME}; do not edit.\nnamespace {\nconst unsigned char korva_def_${id}[] = {\n${bytes}0};\n[[maybe_unused]] const ::korva::detail::InitHook korva_def_registered_${id} KORVA_REGISTRATION_PRIORITY{[] {\n    ::korva::RegisterDefinition(\"${NAME}\", reinterpret_cast<const char*>(korva_def_${id}), ${size}); }};\n}  // namespace\n")
file(RENAME ${OUT}.tmp ${OUT})
