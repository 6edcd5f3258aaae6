# Tests of the support-library dialogs: dez4_add_test(platform_dialog_tests ...)
