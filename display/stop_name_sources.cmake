# Sources of the stop-name dot-matrix line: list(APPEND DEZ4_DISPLAY_SOURCES ...)
list(APPEND DEZ4_DISPLAY_SOURCES
  chimei_ctl_c2.cpp
  chimei_layout.cpp
  dot_matrix_renderer.cpp
  scroll_state.cpp
)
