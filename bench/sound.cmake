# Sound player benchmarks: the cost of a Play and its latency to the mix
add_executable(bench_sound_play bench_sound_play.cpp)
target_link_libraries(bench_sound_play PRIVATE dez4_sound PkgConfig::SDL2 PkgConfig::SDL2_MIXER
  benchmark::benchmark Qt6::Core)
target_compile_definitions(bench_sound_play PRIVATE DEZ4_SOUND_FIXTURES="${PROJECT_SOURCE_DIR}/tests/sound/fixtures")
