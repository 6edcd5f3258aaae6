# Fare data benchmarks: add_executable(bench_fare_data ...)
