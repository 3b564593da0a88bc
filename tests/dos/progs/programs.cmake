# STUFFKEY.EXE: puts keys in the BIOS keyboard buffer for the /cfg tests.
add_dos_program(stuffkey OUTPUT ${CMAKE_BINARY_DIR}/STUFFKEY.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_SOURCE_DIR}/tests/dos/progs/stuffkey.cpp ${PLATFORM_SHARED}
		${DOS_RUNTIME})

# NOMOUSE.EXE empties the INT 33h vector; VMODE.EXE sets a video mode.
foreach(prog nomouse vmode)
	string(TOUPPER ${prog} exe)
	add_dos_program(${prog} OUTPUT ${CMAKE_BINARY_DIR}/${exe}.EXE
		LDSCRIPT ${DOS_LDSCRIPT}
		SOURCES ${CMAKE_SOURCE_DIR}/tests/dos/progs/${prog}.cpp ${PLATFORM_SHARED}
			${DOS_RUNTIME})
endforeach()
