list(APPEND DEZ4_APP_SOURCES
  control_panel_style.cpp
  entry_panel_frame.h
  frm_ctl.cpp
  reversed_scroll_bar.cpp
  wrapping_push_button.cpp
)
