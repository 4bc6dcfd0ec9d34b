# The rules that write a program folder: pristine copies of the shipped files in
# PRISTINE_DIR (the install and the tests start from them) and a working copy in RUN_DIR,
# where the editor runs in portable mode.
#
# The working data.mdb, logo.mdb and Settings.ini hold the user's playlist, slots,
# archives and settings: the build creates them only when they are missing and never
# replaces one, whatever changed in their sources (a newer schema reaches an existing
# store through the program's own upgrade on opening). Language files hold no user data
# and follow their sources.
#
#   kalvento_program_folder(<target> SOURCE_DIR <dir> PRISTINE_DIR <dir> RUN_DIR <dir>
#                           MAKE_DATABASE <target or path> LANGUAGES <file names>...)
set(KALVENTO_PROGRAM_FOLDER_SCRIPTS ${CMAKE_CURRENT_LIST_DIR})

function(kalvento_program_folder target)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;PRISTINE_DIR;RUN_DIR;MAKE_DATABASE" "LANGUAGES"
                        ${ARGN})
  set(pristine_outputs)
  set(run_outputs)

  foreach(db data logo)
    add_custom_command(
      OUTPUT ${ARG_PRISTINE_DIR}/${db}.mdb
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_PRISTINE_DIR}
      COMMAND ${ARG_MAKE_DATABASE} ${ARG_SOURCE_DIR}/${db}_schema.sql ${ARG_PRISTINE_DIR}/${db}.mdb
      DEPENDS ${ARG_MAKE_DATABASE} ${ARG_SOURCE_DIR}/${db}_schema.sql
      COMMENT "Creating ${db}.mdb")
    list(APPEND pristine_outputs ${ARG_PRISTINE_DIR}/${db}.mdb)
  endforeach()

  add_custom_command(
    OUTPUT ${ARG_PRISTINE_DIR}/Settings.ini
    COMMAND ${CMAKE_COMMAND} -E copy ${ARG_SOURCE_DIR}/Settings.ini ${ARG_PRISTINE_DIR}/Settings.ini
    DEPENDS ${ARG_SOURCE_DIR}/Settings.ini)
  list(APPEND pristine_outputs ${ARG_PRISTINE_DIR}/Settings.ini)

  foreach(name IN LISTS ARG_LANGUAGES)
    add_custom_command(
      OUTPUT ${ARG_PRISTINE_DIR}/${name} ${ARG_RUN_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${ARG_SOURCE_DIR}/${name} ${ARG_PRISTINE_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${ARG_SOURCE_DIR}/${name} ${ARG_RUN_DIR}/${name}
      DEPENDS ${ARG_SOURCE_DIR}/${name})
    list(APPEND pristine_outputs ${ARG_PRISTINE_DIR}/${name})
    list(APPEND run_outputs ${ARG_RUN_DIR}/${name})
  endforeach()

  # No OUTPUT for the user's files: a rule with one would run again whenever its source
  # is newer. The step runs on every build and only fills in what is missing.
  set(create_missing)
  foreach(name data.mdb logo.mdb Settings.ini)
    list(APPEND create_missing
         COMMAND ${CMAKE_COMMAND} -DFROM=${ARG_PRISTINE_DIR}/${name} -DTO=${ARG_RUN_DIR}/${name}
                 -P ${KALVENTO_PROGRAM_FOLDER_SCRIPTS}/create_missing.cmake)
  endforeach()
  add_custom_target(${target} ALL ${create_missing}
                    DEPENDS ${pristine_outputs} ${run_outputs}
                    VERBATIM)
endfunction()
