# BENCH.EXE: timing and key stuffing for the DOSBox benchmarks
add_dos_program(bench_exe OUTPUT ${CMAKE_BINARY_DIR}/BENCH.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench.cpp ${PLATFORM_SHARED})
