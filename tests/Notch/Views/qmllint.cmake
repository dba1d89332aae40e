# Runs qmllint over every QML file of the Quillanthor module; the `qmllint` test calls it with
#   -DQMLLINT=<qmllint> -DQT_QML_DIR=<Qt's QML modules> -DSOURCE_DIR=<src>
#   -DMODULE_DIR=<folder of the built module's qmldir> -DIMPORT_DIR=<scratch folder>
# The build keeps the module's qmldir in a folder not named after the module, where no import
# path finds it, so a copy of the module (qmldir, type description and QML files) is laid out
# under IMPORT_DIR/Quillanthor, with the modules its C++ types build on (QtQml, QtQuick) named
# as dependencies, so qmllint checks the views against the real C++ types. Which warnings are
# off, and why, is in src/Notch/Views/.qmllint.ini. Any warning left fails the test.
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

# Debian's Qt5Compat.GraphicalEffects lacks its private module's type description, and qmllint
# reports that on the first file of the run that imports the effects itself. A file that only uses
# one of our effect views loads the module without the report, and later imports find it loaded;
# so the files that import the effects go last.
set(effect_files "")
foreach(file IN LISTS qml_files)
  file(STRINGS "${file}" effects_import REGEX "^import Qt5Compat\\.GraphicalEffects")
  if(effects_import)
    list(APPEND effect_files "${file}")
  endif()
endforeach()
list(REMOVE_ITEM qml_files ${effect_files})
list(APPEND qml_files ${effect_files})

execute_process(COMMAND "${QMLLINT}" -I "${IMPORT_DIR}" -I "${QT_QML_DIR}" ${qml_files} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qmllint reported problems (above)")
endif()
list(LENGTH qml_files count)
message(STATUS "qmllint: ${count} QML files clean")
