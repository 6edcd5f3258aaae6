# Stop-name line benchmarks and the scroll measurement
