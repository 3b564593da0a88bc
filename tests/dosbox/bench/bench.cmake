# BENCH.EXE: timing and key stuffing for the DOSBox benchmarks
add_dos_program(bench_exe OUTPUT ${CMAKE_BINARY_DIR}/BENCH.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench.cpp ${PLATFORM_SHARED})

# PROF.COM: the sampler of tests/dosbox/bench/profile.py
add_dos_program(prof_com OUTPUT ${CMAKE_BINARY_DIR}/PROF.COM
	LDSCRIPT ${CMAKE_SOURCE_DIR}/tests/progs/com.ld
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/prof.S RUNTIME none NO_LTO)
