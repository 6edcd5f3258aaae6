# Tests of board_window: dez4_add_test(app_board_window_tests ...)
dez4_add_test(app_board_window_tests SOURCES form1_test.cpp LIBS dez4_app)
