# Sources of the control panel frmCtl: list(APPEND DEZ4_APP_SOURCES ...)
