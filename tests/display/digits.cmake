# Tests of the digit element: dez4_add_test(display_digit_tests ...)
dez4_add_test(display_digit_tests
  SOURCES digit_text_test.cpp digit_renderer_test.cpp digit_element_test.cpp
  LIBS dez4_display)
