# Stop-name line benchmarks and the scroll measurement
add_executable(bench_chimei_rasterise bench_chimei_rasterise.cpp)
target_link_libraries(bench_chimei_rasterise PRIVATE dez4_display benchmark::benchmark)

add_executable(bench_chimei_scroll scroll_measure.cpp)
target_link_libraries(bench_chimei_scroll PRIVATE dez4_display)
