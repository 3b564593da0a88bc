# SUBST.COM: makes a drive stand for a directory in DOS's current
# directory structure, for the FreeDOS scene of the program's own name on
# such a drive; with its own start, as the start recorder has.
add_dos_program(subst_com OUTPUT ${PROGS}/SUBST.COM
	LDSCRIPT ${CMAKE_CURRENT_LIST_DIR}/com.ld
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/subst.cpp ${TEST_PROGRAM_LIB} RUNTIME ${RECORDER_RUNTIME})
