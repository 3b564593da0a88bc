# DOS programs that the DOSBox tests run beside KELVO.EXE.
add_dos_program(stuffkey OUTPUT ${CMAKE_BINARY_DIR}/STUFFKEY.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_SOURCE_DIR}/tests/dos/progs/stuffkey.cpp
		${CMAKE_SOURCE_DIR}/platform/format.cpp ${DOS_RUNTIME})
