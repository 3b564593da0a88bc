# The DOSBox test driver HARNESS.COM and the program INPUTOPS.EXE that
# the harness's own tests run under it.
add_dos_program(harness_com OUTPUT ${CMAKE_BINARY_DIR}/HARNESS.COM
	LDSCRIPT ${CMAKE_CURRENT_LIST_DIR}/harness.ld
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/harness.S ${CMAKE_CURRENT_LIST_DIR}/resident.cpp
		${CMAKE_CURRENT_LIST_DIR}/install.cpp ${TEST_PROGRAM_LIB}
	RUNTIME intcall regs stdout NO_LTO)
add_dos_program(inputops_exe OUTPUT ${CMAKE_BINARY_DIR}/INPUTOPS.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/inputops.cpp ${TEST_PROGRAM_LIB} ${PLATFORM_SHARED})
