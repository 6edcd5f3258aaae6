dez4_add_test(app_control_panel_tests
  SOURCES control_panel_test.cpp program_test.cpp route_operation_test.cpp route_fixture.cpp ../sound/sound_test_files.cpp
  LIBS dez4_app)
target_compile_definitions(app_control_panel_tests PRIVATE DEZ4_SOUND_FIXTURES="${PROJECT_SOURCE_DIR}/tests/sound/fixtures")
