# Sources of the board window Form1: list(APPEND DEZ4_APP_SOURCES ...)
