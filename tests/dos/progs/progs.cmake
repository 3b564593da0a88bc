# Programs for the DOSBox tests of the program start: a probe built as a
# COM and as an EXE, and LT.EXE, which runs the launcher's program start
# without the menu.
set(PROGS ${CMAKE_BINARY_DIR}/progs)
file(MAKE_DIRECTORY ${PROGS})
set(PROGS_SRC ${CMAKE_SOURCE_DIR}/tests/dos/progs)
set(PROBE_SOURCES ${PROGS_SRC}/probe.cpp ${CMAKE_SOURCE_DIR}/platform/dos/start.S
	${CMAKE_SOURCE_DIR}/platform/dos/intcall.S
	${CMAKE_SOURCE_DIR}/platform/dos/string.cpp)

add_dos_program(start_probe_com OUTPUT ${PROGS}/PCOM.COM LDSCRIPT ${PROGS_SRC}/com.ld
	SOURCES ${PROBE_SOURCES})
add_dos_program(start_probe_exe OUTPUT ${PROGS}/PEXE.EXE LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${PROBE_SOURCES})

add_dos_program(launchtest OUTPUT ${PROGS}/LT.EXE LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${PROGS_SRC}/launchtest.cpp
		${CMAKE_SOURCE_DIR}/launcher/launch.cpp
		${CMAKE_SOURCE_DIR}/launcher/catalogue.cpp
		${CMAKE_SOURCE_DIR}/launcher/cmdline.cpp
		${CMAKE_SOURCE_DIR}/launcher/fatal.cpp
		${PLATFORM_SHARED} ${DOS_RUNTIME})
