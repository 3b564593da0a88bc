# Programs that set the machine up before KELVO runs, for the DOSBox tests
# of the machines: NOMOUSE.EXE empties the INT 33h vector, VMODE.EXE sets a
# video mode.
foreach(prog nomouse vmode)
	string(TOUPPER ${prog} exe)
	add_dos_program(${prog} OUTPUT ${CMAKE_BINARY_DIR}/${exe}.EXE
		LDSCRIPT ${DOS_LDSCRIPT}
		SOURCES ${CMAKE_CURRENT_LIST_DIR}/${prog}.cpp ${TEST_PROGRAM_LIB} ${PLATFORM_SHARED})
endforeach()
