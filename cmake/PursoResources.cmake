# purso_embed_resource(target file symbol): compiles the file's bytes into the target, so the
# application needs no resource path at run time.
function(purso_embed_resource target input symbol)
  set(output "${CMAKE_BINARY_DIR}/generated/resources/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    DEPENDS "${input}" ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    COMMENT "Embedding ${input}")
  target_sources(${target} PRIVATE "${output}")
endfunction()
