# Tests of the digit element: dez4_add_test(display_digit_tests ...)
