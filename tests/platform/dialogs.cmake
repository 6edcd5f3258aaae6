# Tests of the support-library dialogs, driven without ever running them modally.
dez4_add_test(platform_dialog_tests
  SOURCES digit_settings_dialog_test.cpp support_dialogs_test.cpp
  LIBS dez4_platform)
