# Copies each of FILES into the folder DEST unless a file of that name is already there.
#   cmake -DDEST=<folder> "-DFILES=<file;file;...>" -P copy_missing.cmake
file(MAKE_DIRECTORY "${DEST}")
foreach(src IN LISTS FILES)
  get_filename_component(name "${src}" NAME)
  if(NOT EXISTS "${DEST}/${name}")
    file(COPY "${src}" DESTINATION "${DEST}")
  endif()
endforeach()
