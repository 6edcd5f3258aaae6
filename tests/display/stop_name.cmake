# Tests of the stop-name line: dez4_add_test(display_stop_name_tests ...)
dez4_add_test(display_stop_name_tests
  SOURCES
    chimei_layout_test.cpp
    chimei_dots_test.cpp
    chimei_scroll_test.cpp
    chimei_properties_test.cpp
  LIBS dez4_display
)
