# Tests of board_window: dez4_add_test(app_board_window_tests ...)
