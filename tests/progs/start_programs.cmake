# Programs for the DOSBox tests of the program start: the start recorder
# (startrec.cpp) built as a COM and as an EXE, PCOM.COM and PEXE.EXE;
# LT.EXE, which runs the launcher's program start without the menu; and
# GONE.COM, which deletes a program as DOS loads it.
set(PROGS ${CMAKE_BINARY_DIR}/progs)
# what the test programs and the test driver share
set(TEST_PROGRAM_LIB ${CMAKE_CURRENT_LIST_DIR}/testlib.cpp)
file(MAKE_DIRECTORY ${PROGS})
# the recorder has its own dos_start: the run-time's would shrink the block first
set(RECORDER_RUNTIME start intcall regs string)

add_dos_program(startrec_com OUTPUT ${PROGS}/PCOM.COM
	LDSCRIPT ${CMAKE_CURRENT_LIST_DIR}/com.ld
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/startrec.cpp ${TEST_PROGRAM_LIB} RUNTIME ${RECORDER_RUNTIME})
add_dos_program(startrec_exe OUTPUT ${PROGS}/PEXE.EXE LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/startrec.cpp ${TEST_PROGRAM_LIB} RUNTIME ${RECORDER_RUNTIME})

add_dos_program(launchtest OUTPUT ${PROGS}/LT.EXE LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/launchtest.cpp
		${CMAKE_SOURCE_DIR}/launcher/launch.cpp
		${CMAKE_SOURCE_DIR}/launcher/catalogue.cpp
		${CMAKE_SOURCE_DIR}/launcher/cmdline.cpp
		${CMAKE_SOURCE_DIR}/launcher/fatal.cpp
		${PLATFORM_SHARED})

add_dos_program(start_gone OUTPUT ${PROGS}/GONE.COM
	LDSCRIPT ${CMAKE_CURRENT_LIST_DIR}/com.ld
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/gone.S RUNTIME none)

# XV.EXE: the platform's execv on its own, for the tests of the program
# start at the longest path and tail it takes
add_dos_program(execv_test OUTPUT ${CMAKE_BINARY_DIR}/XV.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/execv.cpp ${PLATFORM_SHARED})
