# How the project builds quickly, decided in one place: compiler cache, linker, debug information,
# precompiled headers, unity batches and moc. Targets opt in through quill_build_fast(); none of this
# changes what a target contains, and each choice can be switched off from the command line.

option(QUILLANTHOR_CCACHE "Compile through ccache when it is installed and no compiler launcher is set" ON)
option(QUILLANTHOR_MOLD "Link with mold when it is installed" ON)
option(QUILLANTHOR_PCH "Precompile the heavy, stable outside headers" ON)
option(QUILLANTHOR_UNITY "Compile the sources of a target in a few batches (unity build)" ON)
set(QUILLANTHOR_DEBUG_INFO "lines" CACHE STRING
  "Debug information in RelWithDebInfo builds: lines (file and line for backtraces) or full (for a debugger)")
set_property(CACHE QUILLANTHOR_DEBUG_INFO PROPERTY STRINGS lines full)
set(QUILLANTHOR_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# A launcher given on the command line (a shared one, say) is kept as it is.
if(QUILLANTHOR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(QUILLANTHOR_CCACHE_PROGRAM ccache)
  if(QUILLANTHOR_CCACHE_PROGRAM)
    # ccache caches units built on a precompiled header only with this sloppiness.
    set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${QUILLANTHOR_CCACHE_PROGRAM})
  endif()
endif()

if(QUILLANTHOR_MOLD)
  find_program(QUILLANTHOR_MOLD_PROGRAM mold)
  if(QUILLANTHOR_MOLD_PROGRAM)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=mold QUILLANTHOR_HAS_MOLD)
    if(QUILLANTHOR_HAS_MOLD)
      add_link_options(-fuse-ld=mold)
    endif()
  endif()
endif()

# Variable and type information is most of the compile and link work of -g; file and line is what a
# crash, a sanitizer report or a failed test needs. Where full information is built, it stays in
# .dwo files beside the objects so the linker never reads it.
if(QUILLANTHOR_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
  add_compile_options($<$<CONFIG:Debug>:-gsplit-dwarf>)
else()
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
endif()

# quill_build_fast(<target> [PCH <header> | PCH_FROM <target>] [UNITY] [TEST_CODE] [NO_MOC] [QML_MODULE])
#   PCH        precompiles <header> (a file in cmake/pch) for the target's sources.
#   PCH_FROM   reuses another target's precompiled header; both must have the same compile flags.
#   UNITY      compiles the sources in batches of up to 8 files of one folder, so a name clash can only
#              come from the same subsystem; a source that cannot share a batch sets
#              SKIP_UNITY_BUILD_INCLUSION.
#   TEST_CODE  code that runs only in tests: optimised at -O1, which compiles about twice as fast as
#              -O2; the library under test keeps the level it ships with.
#   NO_MOC     the target has no Q_OBJECT, Q_GADGET or QML type of its own: no moc scan or step.
#   QML_MODULE the target is a QML module: call after qt_add_qml_module and qt_add_shaders, so its
#              compiled views join the unity batches and Qt's helper libraries skip moc.
function(quill_build_fast target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "UNITY;TEST_CODE;NO_MOC;QML_MODULE" "PCH;PCH_FROM" "")
  if(QUILLANTHOR_PCH AND arg_PCH)
    target_precompile_headers(${target} PRIVATE ${QUILLANTHOR_PCH_DIR}/${arg_PCH})
  elseif(QUILLANTHOR_PCH AND arg_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_PCH_FROM})
  endif()
  if(QUILLANTHOR_UNITY AND arg_UNITY)
    _quill_unity_by_folder(${target})
  endif()
  if(arg_TEST_CODE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
  endif()
  if(arg_NO_MOC)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endif()
  if(arg_QML_MODULE)
    # The object libraries Qt made for the target's QML module (resources, QML cache loader, plugin
    # initialiser) hold generated code with nothing for moc.
    get_directory_property(helpers BUILDSYSTEM_TARGETS)
    list(FILTER helpers INCLUDE REGEX "^${target}_(resources_[0-9]+|qmlcache)$|^${target}plugin_init$")
    foreach(helper IN LISTS helpers)
      set_target_properties(${helper} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    endforeach()
  endif()
endfunction()

function(_quill_unity_by_folder target)
  set(batch_size 8)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(SORT sources)
  foreach(source IN LISTS sources)
    # Generated sources (moc, QML registrations) stay on their own.
    get_filename_component(source ${source} ABSOLUTE)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} NORMALIZE generated)
    cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR ${source} NORMALIZE ours)
    if(generated AND source MATCHES "/\\.rcc/qmlcache/.+_qml\\.cpp$")
      # qmlcachegen puts each view's compiled bindings in a namespace of its own.
      set(key qml_cache)
    elseif(ours AND NOT generated)
      get_filename_component(folder ${source} DIRECTORY)
      file(RELATIVE_PATH folder ${CMAKE_CURRENT_SOURCE_DIR} ${folder})
      string(MAKE_C_IDENTIFIER "folder_${folder}" key)
    else()
      continue() # moc's bundle and the QML type registrations are one unit each already
    endif()
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${batch_size}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${key}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Included into a batch, a test fixture from a file's anonymous namespace looks to GCC like one
    # from a header, and every TEST_F on it would warn.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
