# Sources of the seven-segment digit element: list(APPEND DEZ4_DISPLAY_SOURCES ...)
list(APPEND DEZ4_DISPLAY_SOURCES
  degit_value.cpp
  degit_text.cpp
  seven_segment_renderer.cpp
  m_degit.cpp
)
