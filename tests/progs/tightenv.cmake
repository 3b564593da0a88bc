# TIGHT.COM: starts a program with the environment block of a DOS that
# sizes it to the strings, the count and the program's name, for the
# DOSBox and FreeDOS tests of the start at every path.  It has its own
# dos_start, as the start recorder has.
add_dos_program(tightenv OUTPUT ${PROGS}/TIGHT.COM
	LDSCRIPT ${CMAKE_CURRENT_LIST_DIR}/com.ld
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/tightenv.cpp ${CMAKE_CURRENT_LIST_DIR}/tightenv.S
		${TEST_PROGRAM_LIB}
	RUNTIME ${RECORDER_RUNTIME})
