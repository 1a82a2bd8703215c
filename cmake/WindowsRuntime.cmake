# The Windows programs run from bin/ as they stand: the Qt libraries, the platform plugins (the
# window system's and the offscreen one the tests use), the style, the icon reader and MinGW's
# runtime are copied beside them, as an unpacked copy of the program has them.
# Both programs take UTF-8 as their 8-bit code page.
foreach(program tn26-config tn26ctl)
  target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/data/windows/utf8.rc)
endforeach()

set(tn26_qt_libraries Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
if(TN26_TESTS)
  list(APPEND tn26_qt_libraries Qt6::Test)
endif()
set(tn26_qt_plugins platforms=Qt6::QWindowsIntegrationPlugin platforms=Qt6::QOffscreenIntegrationPlugin
    styles=Qt6::QWindowsVistaStylePlugin imageformats=Qt6::QICOPlugin)
set(tn26_mingw_runtime "")
foreach(library libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    # libwinpthread lives with the system's libraries, not the compiler's.
    find_file(found_${library} ${library} PATHS /usr/${tn26_mingw}/lib NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(found ${found_${library}})
  endif()
  list(APPEND tn26_mingw_runtime ${found})
endforeach()

set(tn26_runtime_commands "")
foreach(library ${tn26_qt_libraries})
  list(APPEND tn26_runtime_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
       $<TARGET_FILE:${library}> ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endforeach()
foreach(entry ${tn26_qt_plugins})
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 folder)
  list(GET parts 1 plugin)
  list(APPEND tn26_runtime_commands
       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}
       COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}>
               ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder})
endforeach()
add_custom_target(tn26_windows_runtime ALL ${tn26_runtime_commands}
                  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tn26_mingw_runtime}
                          ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
                  VERBATIM)
