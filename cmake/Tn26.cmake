# Each folder's sources are picked up by pattern so that a new file needs no list edit.
# A folder without any .cpp yet yields nothing, so that its target is simply not made.
function(tn26_sources out dir)
  file(GLOB cpp CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT cpp)
    set(found "")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One GoogleTest program per test folder.
function(tn26_gtest name dir)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# One Qt Test program per test source file (files named *_test.cpp; other .cpp files are shared
# fixtures linked into each).
function(tn26_qtests prefix dir)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(shared ${all})
  if(tests)
    list(REMOVE_ITEM shared ${tests})
  endif()
  foreach(test ${tests})
    get_filename_component(base ${test} NAME_WE)
    set(target ${prefix}_${base})
    add_executable(${target} ${test} ${shared})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${ARGN} Qt6::Test Threads::Threads)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  endforeach()
endfunction()
