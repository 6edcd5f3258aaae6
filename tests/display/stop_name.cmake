# Tests of the stop-name line: dez4_add_test(display_stop_name_tests ...)
