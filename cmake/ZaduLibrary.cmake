# zadu_publish_headers(TARGET FOLDER)
# A library's headers are reached as "FOLDER/name.h", and only by targets that link the
# library: each library publishes an include folder of its own that holds a single link
# to its source folder. There is no shared src/ include root, so a file that includes a
# header of a library its target does not link fails to build.
function(zadu_publish_headers target folder)
  set(dir ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
