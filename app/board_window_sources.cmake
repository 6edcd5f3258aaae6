#Sources of the board window Form1 : list(APPEND DEZ4_APP_SOURCES...)
list(APPEND DEZ4_APP_SOURCES board_round_region.cpp form1.cpp)
