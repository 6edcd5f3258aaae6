# Tests of control_panel: dez4_add_test(app_control_panel_tests ...)
