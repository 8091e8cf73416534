# korva_embed_text: text data built into a target's sources, so the programs
# and the module need no data files beside them. One generator
# (cmake/EmbedText.cmake) writes every kind; outputs go to the folder's
# build tree under embedded/.
#
#   korva_embed_text(<target> DEFINITIONS <files...>)
#     Window definitions: each file becomes embedded/<file>.inc, included by
#     its unit's source, and registers itself by its file name at load.
#   korva_embed_text(<target> STRINGS NAMESPACE <ns> <files...>)
#     Each file <Stem>.<ext> becomes a source defining
#     <ns>::k<Stem><Ext>[] (WSNFe.catalogue: kWSNFeCatalogue).
#   korva_embed_text(<target> TABLE <name> NAMESPACE <ns> HEADER <header>
#                    TYPE <struct> FUNCTION <function> <files...>)
#     All files, in the order given, as one array of <struct> {name, text}
#     returned as a span by <ns>::<function>(), declared in <header>.
set(KORVA_EMBED_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/EmbedText.cmake)

function(korva_embed_text target)
  cmake_parse_arguments(E "DEFINITIONS;STRINGS" "TABLE;NAMESPACE;HEADER;TYPE;FUNCTION" "" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(files)
  foreach(f IN LISTS E_UNPARSED_ARGUMENTS)
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND files ${abs})
  endforeach()
  if(NOT files)
    message(FATAL_ERROR "korva_embed_text(${target}): no files to embed")
  endif()

  if(E_DEFINITIONS)
    foreach(abs IN LISTS files)
      get_filename_component(name ${abs} NAME)
      set(out ${dir}/${name}.inc)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DKIND=definition -DIN=${abs} -DOUT=${out} -DNAME=${name}
                -P ${KORVA_EMBED_GENERATOR}
        DEPENDS ${abs} ${KORVA_EMBED_GENERATOR} VERBATIM)
      target_sources(${target} PRIVATE ${out})
    endforeach()
    target_include_directories(${target} PRIVATE ${dir})
  elseif(E_STRINGS)
    foreach(abs IN LISTS files)
      get_filename_component(name ${abs} NAME)
      get_filename_component(stem ${abs} NAME_WE)
      get_filename_component(ext ${abs} LAST_EXT)
      string(SUBSTRING "${ext}" 1 1 first)
      string(SUBSTRING "${ext}" 2 -1 rest)
      string(TOUPPER "${first}" first)
      set(out ${dir}/${name}.cpp)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DKIND=string -DIN=${abs} -DOUT=${out}
                -DSYMBOL=k${stem}${first}${rest} -DNAMESPACE=${E_NAMESPACE}
                -P ${KORVA_EMBED_GENERATOR}
        DEPENDS ${abs} ${KORVA_EMBED_GENERATOR}
        COMMENT "Embedding ${name}"
        VERBATIM)
      target_sources(${target} PRIVATE ${out})
    endforeach()
  elseif(E_TABLE)
    set(out ${dir}/${E_TABLE}.cpp)
    file(RELATIVE_PATH label ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    list(GET files 0 first)
    get_filename_component(ext ${first} LAST_EXT)
    string(REPLACE ";" "|" arg "${files}")
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DKIND=table -DFILES=${arg} -DOUT=${out} -DLABEL=${label}/*${ext}
              -DHEADER=${E_HEADER} -DNAMESPACE=${E_NAMESPACE} -DTYPE=${E_TYPE} -DFUNCTION=${E_FUNCTION}
              -P ${KORVA_EMBED_GENERATOR}
      DEPENDS ${files} ${KORVA_EMBED_GENERATOR}
      COMMENT "Embedding ${label}/*${ext}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  else()
    message(FATAL_ERROR "korva_embed_text(${target}): say DEFINITIONS, STRINGS or TABLE")
  endif()
endfunction()

# The window units' form of it.
function(korva_embed_definitions target)
  korva_embed_text(${target} DEFINITIONS ${ARGN})
endfunction()
