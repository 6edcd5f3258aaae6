# Sources of the seven-segment digit element: list(APPEND DEZ4_DISPLAY_SOURCES ...)
