# Sources of the stop-name dot-matrix line: list(APPEND DEZ4_DISPLAY_SOURCES ...)
