# Tests of panel_picture: dez4_add_test(app_panel_picture_tests ...)
