# The tests built for Windows and run under Wine (./test.sh --windows):
# those that need no POSIX process, socket or file mode of the tests' own —
# the settings and the password, the watch, the texts and the window's
# fields, and the database work against the sandbox server on loopback
# (attaching with Srp over an encrypted link, the installation, the centres,
# the question's counts, the copies, an undo, the history), and a log-off
# asked of the window. The server-side
# faults (a proxy that stalls a link, a server restarted) stay with Linux.
add_library(testsupport STATIC support/Planner.cpp support/Sandbox.cpp)
target_include_directories(testsupport PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(testsupport PRIVATE PROJECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(testsupport PUBLIC dbcore duplicationcore Threads::Threads)

function(add_windows_gtest name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main testsupport appengine)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS windows)
endfunction()

add_windows_gtest(config_tests config/ConfigFileTest.cpp)
add_windows_gtest(password_tests engine/PasswordFileTest.cpp engine/HolidaysTest.cpp engine/SiteSettingsTest.cpp
  engine/CopyCommandTest.cpp
  engine/ConnectionFixTest.cpp)
add_windows_gtest(db_tests db/PureLayerTest.cpp db/ServerTest.cpp)
add_windows_gtest(duplication_tests duplication/ScriptSplitterTest.cpp duplication/ProcedureTest.cpp
  duplication/CentreQueriesTest.cpp duplication/PreviewTest.cpp duplication/JournalTest.cpp)
add_windows_gtest(session_tests engine/PlanningSessionTest.cpp engine/JournalSessionTest.cpp)
add_executable(watch_tests engine/WatchCourseTest.cpp engine/CallThreadTest.cpp)
target_link_libraries(watch_tests PRIVATE GTest::gtest Qt6::Test appengine)
add_test(NAME watch_tests COMMAND watch_tests)
set_tests_properties(watch_tests PROPERTIES LABELS windows)

set(CMAKE_AUTOMOC ON)
function(add_windows_qtest name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE Qt6::Test appcore testsupport)
  # Under Wine, Qt Test's output reaches no console: it goes to a file,
  # which run-tests.sh prints when the test fails. Windows' own platform
  # plugin, on Wine's virtual display.
  # One at a time: Wine gives one foreground window to the whole display, and
  # a window another test shows takes it, and the keyboard focus with it,
  # from a test that checks where the focus goes.
  add_test(NAME ${name} COMMAND ${name} -o ${CMAKE_CURRENT_BINARY_DIR}/${name}.log,txt)
  set_tests_properties(${name} PROPERTIES LABELS windows RESOURCE_LOCK wine_foreground)
endfunction()
add_windows_qtest(runtexts_tests texts/RunTextsTest.cpp)
add_windows_qtest(datefield_tests app/DateFieldTest.cpp)
add_windows_qtest(countfield_tests app/CountFieldTest.cpp)
add_windows_qtest(dialogs_tests app/DialogsTest.cpp)
add_windows_qtest(periodrules_tests app/PeriodRulesTest.cpp)
add_windows_qtest(copy_tests app/CopyTest.cpp)
add_windows_qtest(undo_tests app/UndoTest.cpp)
add_windows_qtest(history_tests app/HistoryTest.cpp)
add_windows_qtest(logoff_tests app/LogOffTest.cpp)
