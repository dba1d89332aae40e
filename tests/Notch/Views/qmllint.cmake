# Runs qmllint over every QML file of the Quillanthor module; the `qmllint` test calls it with
#   -DQMLLINT=<qmllint> -DQT_QML_DIR=<Qt's QML modules> -DSOURCE_DIR=<src>
#   -DMODULE_DIR=<folder of the built module's qmldir> -DIMPORT_DIR=<scratch folder>
# The build keeps the module's qmldir in a folder not named after the module, where no import
# path finds it, so a copy of the module (qmldir, type description and QML files) is laid out
# under IMPORT_DIR/Quillanthor, with the modules its C++ types build on (QtQml, QtQuick) named
# as dependencies, so qmllint checks the views against the real C++ types. Which warnings are
# off, and why, is in src/Notch/Views/.qmllint.ini. Any warning left fails the test. The outcome
# does not depend on the order of the files: each one lints clean on its own.
cmake_minimum_required(VERSION 3.25)

foreach(var QMLLINT QT_QML_DIR SOURCE_DIR MODULE_DIR IMPORT_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "qmllint.cmake needs -D${var}=...")
  endif()
endforeach()

set(module "${IMPORT_DIR}/Quillanthor")
file(REMOVE_RECURSE "${module}")
file(MAKE_DIRECTORY "${module}")

file(STRINGS "${MODULE_DIR}/qmldir" lines)
set(qmldir "")
foreach(line IN LISTS lines)
  # The built module prefers its copy in the resources, which qmllint cannot open.
  if(line MATCHES "^prefer ")
    continue()
  endif()
  if(line MATCHES "^typeinfo (.+)$")
    file(COPY "${MODULE_DIR}/${CMAKE_MATCH_1}" DESTINATION "${module}")
    string(APPEND qmldir "depends QtQml\ndepends QtQuick\n")
  endif()
  string(APPEND qmldir "${line}\n")
endforeach()
file(WRITE "${module}/qmldir" "${qmldir}")

file(GLOB_RECURSE qml_files "${SOURCE_DIR}/*.qml")
file(COPY ${qml_files} DESTINATION "${module}")

# Debian's Qt5Compat.GraphicalEffects names a type description for its private module that it does
# not ship, and qmllint fails on the first file that imports the effects. The effects are laid out
# here as they are, their private module without that line (it has no C++ types our views use).
set(effects_dir "${QT_QML_DIR}/Qt5Compat/GraphicalEffects")
set(effects_copy "${IMPORT_DIR}/Qt5Compat/GraphicalEffects")
file(REMOVE_RECURSE "${effects_copy}")
file(GLOB effects_files "${effects_dir}/qmldir" "${effects_dir}/*.qmltypes" "${effects_dir}/*.qml")
file(COPY ${effects_files} DESTINATION "${effects_copy}")
file(GLOB effects_private_qml "${effects_dir}/private/*.qml" "${effects_dir}/private/*.qmltypes")
file(COPY ${effects_private_qml} DESTINATION "${effects_copy}/private")
file(STRINGS "${effects_dir}/private/qmldir" lines)
set(private_qmldir "")
foreach(line IN LISTS lines)
  if(line MATCHES "^typeinfo " AND NOT EXISTS "${effects_dir}/private/plugins.qmltypes")
    continue()
  endif()
  if(line MATCHES "^(prefer|plugin|optional plugin|linktarget|classname) ")
    continue()
  endif()
  string(APPEND private_qmldir "${line}\n")
endforeach()
file(WRITE "${effects_copy}/private/qmldir" "${private_qmldir}")

# --bare: only these two folders, in this order, so a module left in a default or current folder
# neither hides a missing package nor shadows the copies above.
execute_process(COMMAND "${QMLLINT}" --bare -I "${IMPORT_DIR}" -I "${QT_QML_DIR}" ${qml_files} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qmllint reported problems (above)")
endif()
list(LENGTH qml_files count)
message(STATUS "qmllint: ${count} QML files clean")
