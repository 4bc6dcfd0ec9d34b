# cmake -DREPOSITORY=<source tree> -DWORK=<scratch folder> -DMAKE_DATABASE=<tool>
#       -DGENERATOR=<cmake generator> -P keeps_user_data.cmake
#
# Builds a program folder with the project's own rules from copies of the shipped
# sources, gives it the user's data (a channel in data.mdb, a table in logo.mdb, a chosen
# language in Settings.ini), changes every source as a `git pull` would, builds again and
# finds the user's files byte for byte as they were, while the pristine copies and the
# language file follow their sources. A working file that is missing is made again.
foreach(variable REPOSITORY WORK MAKE_DATABASE GENERATOR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

set(source ${WORK}/source)
set(build ${WORK}/build)
set(run ${build}/bin)
set(pristine ${build}/share)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${source}/resources)
foreach(name data_schema.sql logo_schema.sql Settings.ini English.lng)
  file(COPY_FILE ${REPOSITORY}/resources/${name} ${source}/resources/${name})
endforeach()
file(WRITE ${source}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(program_folder_check NONE)
include(\"${REPOSITORY}/resources/program_folder.cmake\")
kalvento_program_folder(program_folder
  SOURCE_DIR \${CMAKE_SOURCE_DIR}/resources
  PRISTINE_DIR \${CMAKE_BINARY_DIR}/share
  RUN_DIR \${CMAKE_BINARY_DIR}/bin
  MAKE_DATABASE \"${MAKE_DATABASE}\"
  LANGUAGES English.lng)
")

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "${what} failed:\n${out}")
  endif()
endfunction()

function(build_folder)
  run_step("the build" ${CMAKE_COMMAND} --build ${build})
endfunction()

function(expect_same file expected)
  file(SHA256 ${file} actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${file} was replaced by the build")
  endif()
endfunction()

run_step("configuring" ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR})
build_folder()
foreach(name data.mdb logo.mdb Settings.ini English.lng)
  if(NOT EXISTS ${run}/${name})
    message(FATAL_ERROR "the first build made no ${name}")
  endif()
endforeach()

# The user's data: stores made from the schema with rows of their own, and a setting.
file(READ ${source}/resources/data_schema.sql schema)
file(WRITE ${WORK}/user_data.sql "${schema}
INSERT INTO Grupa (grupa, type, broj, count) VALUES ('Spor İstanbul', 'Live', 1, 1);
INSERT INTO Playlist (grupa, name, link, type, broj) VALUES ('Spor İstanbul', 'Sport TV 1', 'http://x/1', 'Live', 1);
INSERT INTO Playlist_backup2 SELECT * FROM Playlist;
")
run_step("writing the user's data.mdb" ${MAKE_DATABASE} ${WORK}/user_data.sql ${run}/data.mdb)
file(READ ${source}/resources/logo_schema.sql schema)
file(WRITE ${WORK}/user_logo.sql "${schema}
CREATE TABLE users_own (name TEXT); INSERT INTO users_own VALUES ('kept');
")
run_step("writing the user's logo.mdb" ${MAKE_DATABASE} ${WORK}/user_logo.sql ${run}/logo.mdb)
file(APPEND ${run}/Settings.ini "\r\n[Users_Own]\r\n1= kept\r\n")
foreach(name data.mdb logo.mdb Settings.ini)
  file(SHA256 ${run}/${name} user_${name})
endforeach()
file(SHA256 ${pristine}/data.mdb pristine_before)

# A pull that changes every source; timestamps a second apart, so no build tool misses it.
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
file(APPEND ${source}/resources/data_schema.sql "\nCREATE TABLE Added_Later (x TEXT);\n")
file(APPEND ${source}/resources/logo_schema.sql "\nCREATE TABLE Added_Later (x TEXT);\n")
file(APPEND ${source}/resources/Settings.ini "\r\n[Added_Later]\r\n1= 0\r\n")
file(APPEND ${source}/resources/English.lng "\r\n")
build_folder()

file(SHA256 ${pristine}/data.mdb pristine_after)
if(pristine_after STREQUAL pristine_before)
  message(FATAL_ERROR "the rebuild did not remake the pristine data.mdb, so it proves nothing")
endif()
foreach(name data.mdb logo.mdb Settings.ini)
  expect_same(${run}/${name} "${user_${name}}")
endforeach()
file(SHA256 ${source}/resources/English.lng language_source)
expect_same(${pristine}/English.lng "${language_source}")
file(SHA256 ${run}/English.lng language_run)
if(NOT language_run STREQUAL language_source)
  message(FATAL_ERROR "the language file of the program folder was not refreshed")
endif()

# A working file the user removed is made again from the pristine copy.
file(REMOVE ${run}/data.mdb)
build_folder()
file(SHA256 ${pristine}/data.mdb pristine_now)
file(SHA256 ${run}/data.mdb remade)
if(NOT remade STREQUAL pristine_now)
  message(FATAL_ERROR "a missing data.mdb was not made again from the pristine copy")
endif()
expect_same(${run}/Settings.ini "${user_Settings.ini}")
message(STATUS "The user's files survived the rebuild")
