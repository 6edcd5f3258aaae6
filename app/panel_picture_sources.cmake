# Sources of the built-in panel picture.
list(APPEND DEZ4_APP_SOURCES built_in_panel_picture.cpp)
