# The tests of the Windows build, run under Wine by "make test-windows" (scripts/test-windows.sh
# starts Wine's server, maps the COM ports and passes the environment). What does not run there is
# listed here, once, with the reason.
#
# Not built for Windows:
# - sim_tests, device_tests, ctl_tests, the window's tests (ui_*) and the end-to-end tests (e2e_*):
#   they run the virtual unit in process on a pseudo-terminal, and the virtual unit is a Linux
#   program; on Windows the same paths are run end to end below, the unit on Linux behind tcp://
#   and behind a COM port: tn26ctl.exe's commands, and the window's write of the settings.
# - the package, bash completion, Ansible and display-less start tests: Linux installs and shells.
# Left out of the programs that are built:
set(tn26_tests_skipped
  # modes, owners, FIFOs, devices and locked folders are POSIX files; regular_file_test.cpp
  # covers the stored files on both systems
  stored_files_test.cpp stored_files_place_test.cpp
  # pseudo-terminals, sysfs, udev and a forking server
  pty_line.cpp pty_line.h port_tracker_test.cpp receive_reply_test.cpp serial_link_test.cpp
  virtual_unit_exchange_test.cpp system_ports_test.cpp udev_port_monitor_test.cpp
  no_port_reason_test.cpp network_line_test.cpp
)

tn26_gtest(protocol_tests ${CMAKE_CURRENT_SOURCE_DIR}/protocol tn26_protocol)
tn26_gtest(preview_tests ${CMAKE_CURRENT_SOURCE_DIR}/preview tn26_preview)
tn26_gtest(link_tests ${CMAKE_CURRENT_SOURCE_DIR}/link tn26_link)
tn26_gtest(storage_tests ${CMAKE_CURRENT_SOURCE_DIR}/storage tn26_storage)
# What only Windows has: the names of its devices.
add_executable(windows_storage_tests windows/device_names_test.cpp)
target_include_directories(windows_storage_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(windows_storage_tests PRIVATE tn26_storage GTest::gtest GTest::gtest_main)
gtest_discover_tests(windows_storage_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

# tn26ctl.exe against the virtual unit of the Linux build: over tcp://, and through a COM port that
# Wine maps to the unit's pseudo-terminal.
set(TN26_LINUX_SIM "" CACHE FILEPATH "tn26-sim of a Linux build, for the end-to-end tests")
if(TN26_LINUX_SIM)
  foreach(line tcp com)
    add_test(NAME ctl_through_${line}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/ctl_end_to_end.sh ${line}
                     $<TARGET_FILE:tn26ctl> ${TN26_LINUX_SIM})
    set_tests_properties(ctl_through_${line} PROPERTIES TIMEOUT 120 RESOURCE_LOCK wine_ports)
  endforeach()
endif()

# Every program answers --version, as on Linux.
foreach(program tn26-config tn26ctl)
  add_test(NAME version_${program} COMMAND ${program} --version)
  set_tests_properties(version_${program} PROPERTIES
                       PASS_REGULAR_EXPRESSION "^${program} ${PROJECT_VERSION}\r?\n$")
endforeach()

# The window through the system's COM port to the virtual unit, on the offscreen platform.
add_executable(windows_window_test windows/window_test.cpp)
set_target_properties(windows_window_test PROPERTIES AUTOMOC ON)
target_include_directories(windows_window_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(windows_window_test PRIVATE tn26_ui Qt6::Test)
if(TN26_LINUX_SIM)
  add_test(NAME window_through_com
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/with_unit_on_com.sh ${TN26_LINUX_SIM}
                   $<TARGET_FILE:windows_window_test>)
  set_tests_properties(window_through_com PROPERTIES TIMEOUT 120 RESOURCE_LOCK wine_ports)
  add_test(NAME window_program_through_com
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/window_program_test.sh ${TN26_LINUX_SIM}
                   $<TARGET_FILE:tn26-startup-window>)
  set_tests_properties(window_program_through_com PROPERTIES TIMEOUT 120 RESOURCE_LOCK wine_ports)
endif()
