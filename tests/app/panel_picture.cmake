# Tests of the built-in panel picture.
dez4_add_test(app_panel_picture_tests SOURCES panel_picture_test.cpp LIBS dez4_app)
