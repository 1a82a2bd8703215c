# Precompiled headers: the Qt and standard headers that most files of a group of targets include.
# Each group's headers are compiled once, by a target of its own made on the group's first use
# (so the order of add_subdirectory does not matter); every target of the group takes its result
# (REUSE_FROM). GCC uses it only in a file compiled with the same flags (-fPIC, sanitizers) and
# with the macro definitions its headers test as they were (QTest's header looks for Qt Network),
# so that target links the Qt modules its group's headers ask about; GCC warns of a mismatch
# (-Winvalid-pch). -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# builds without them. The GoogleTest programs have none: through one, GCC 12 reports its false
# -Warray-bounds of std::string's operator+ that the library's own headers otherwise hide.
set(tn26_pch_core <QByteArray> <QDir> <QFile> <QFileInfo> <QJsonArray> <QJsonDocument> <QJsonObject>
    <QList> <QObject> <QString> <QStringList> <QThread> <algorithm> <chrono> <functional> <memory>
    <optional> <string> <vector>)
set(tn26_pch_widgets ${tn26_pch_core} <QApplication> <QComboBox> <QGroupBox> <QLabel> <QLineEdit>
    <QPlainTextEdit> <QPushButton> <QTimer> <QWidget>)
set(tn26_pch_qtest ${tn26_pch_widgets} <QSignalSpy> <QTemporaryDir> <QTest>)
set(tn26_pch_qt_core Qt6::Core)
set(tn26_pch_qt_widgets Qt6::Widgets)
set(tn26_pch_qt_qtest Qt6::Widgets Qt6::Network Qt6::Test)
# Clang refuses a header compiled with other macro definitions: with clang every target compiles
# its own.
function(tn26_precompile target group)
  if(NOT DEFINED tn26_pch_${group})
    message(FATAL_ERROR "tn26_precompile(${target}): no header group named ${group}")
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} PRIVATE ${tn26_pch_${group}})
    return()
  endif()
  set(holder tn26_pch_${group})
  if(NOT TARGET ${holder})
    set(source ${PROJECT_BINARY_DIR}/${holder}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers of the group ${group}.\n")
    add_library(${holder} STATIC ${source})
    target_link_libraries(${holder} PRIVATE ${tn26_pch_qt_${group}})
    target_precompile_headers(${holder} PRIVATE ${tn26_pch_${group}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# One GoogleTest program per test folder; its tests carry the program's name as their label.
function(tn26_gtest name dir)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  # The files this platform cannot run (tests/windows.cmake says which and why).
  foreach(skipped ${tn26_tests_skipped})
    list(FILTER found EXCLUDE REGEX "/${skipped}$")
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "tn26_gtest(${name}): no test sources in ${dir}")
  endif()
  add_executable(${name} ${found})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
endfunction()

# One Qt Test program per test source file (files named *_test.cpp); the other .cpp files of the
# folder are shared fixtures, built once into a library that each program links. The tests carry
# the prefix as their label.
function(tn26_qtests prefix dir)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(shared ${all})
  if(tests)
    list(REMOVE_ITEM shared ${tests})
  endif()
  set(fixture "")
  list(FILTER shared INCLUDE REGEX "\\.cpp$")
  if(shared)
    set(fixture ${prefix}_fixture)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    add_library(${fixture} STATIC ${shared} ${headers})
    set_target_properties(${fixture} PROPERTIES AUTOMOC ON)
    target_include_directories(${fixture} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${fixture} PUBLIC ${ARGN} Qt6::Test Threads::Threads)
    tn26_precompile(${fixture} qtest)
  endif()
  foreach(test ${tests})
    get_filename_component(base ${test} NAME_WE)
    set(target ${prefix}_${base})
    add_executable(${target} ${test})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${fixture} ${ARGN} Qt6::Test Threads::Threads)
    tn26_precompile(${target} qtest)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300
                                              LABELS ${prefix})
  endforeach()
endfunction()
