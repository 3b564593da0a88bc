# ARENA.COM: walks DOS's chain of memory blocks after a start, for the
# scenes of what a start leaves in memory; with its own start, as the
# start recorder has.
add_dos_program(arena_com OUTPUT ${PROGS}/ARENA.COM
	LDSCRIPT ${CMAKE_CURRENT_LIST_DIR}/com.ld
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/arena.cpp ${TEST_PROGRAM_LIB} RUNTIME ${RECORDER_RUNTIME})
