# XV.EXE: the platform's execv on its own, for the DOSBox tests of the
# program start at the longest path and tail it takes
add_dos_program(execv_test OUTPUT ${CMAKE_BINARY_DIR}/XV.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/execv.cpp ${PLATFORM_SHARED})
