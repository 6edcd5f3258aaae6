# The fare data reader under libFuzzer with address and undefined-behaviour checks.
# The libraries it reaches are instrumented too, so coverage guides the fuzzer into them.
add_executable(fuzz_fare_data fuzz_fare_data.cpp)
target_compile_options(fuzz_fare_data PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_fare_data PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_fare_data PRIVATE dez4_route)
# No Qt object here; without moc no fuzz_fare_data_autogen target appears beside it.
set_target_properties(fuzz_fare_data PROPERTIES AUTOMOC OFF)
foreach(library dez4_platform dez4_route)
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
endforeach()
