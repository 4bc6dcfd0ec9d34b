# cmake -DFROM=<file> -DTO=<file> -P create_missing.cmake
# Creates TO as a copy of FROM when TO does not exist; an existing TO is never touched.
if(NOT DEFINED FROM OR NOT DEFINED TO)
  message(FATAL_ERROR "usage: cmake -DFROM=<file> -DTO=<file> -P create_missing.cmake")
endif()
if(EXISTS "${TO}")
  return()
endif()
get_filename_component(folder "${TO}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
# Copied beside the target and renamed into place, so an interrupted build never leaves a
# half-written file that a later build would then keep.
file(COPY_FILE "${FROM}" "${TO}.new")
file(RENAME "${TO}.new" "${TO}")
message(STATUS "Created ${TO}")
