# Fare data benchmarks: one load of a full 301-row route, from the file and from memory.
add_executable(bench_fare_data bench_fare_data.cpp)
target_link_libraries(bench_fare_data PRIVATE dez4_route benchmark::benchmark)
