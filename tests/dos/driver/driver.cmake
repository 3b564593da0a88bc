# The DOSBox test driver HARNESS.COM and the probe program PROBE.EXE that
# the harness's own tests run under it.
set(HARNESS_DIR ${CMAKE_SOURCE_DIR}/tests/dos/driver)
add_dos_program(harness_com OUTPUT ${CMAKE_BINARY_DIR}/HARNESS.COM
	LDSCRIPT ${HARNESS_DIR}/harness.ld
	SOURCES ${HARNESS_DIR}/harness.S ${CMAKE_SOURCE_DIR}/platform/dos/intcall.S ${HARNESS_DIR}/resident.cpp ${HARNESS_DIR}/install.cpp)
add_dos_program(probe_exe OUTPUT ${CMAKE_BINARY_DIR}/PROBE.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${HARNESS_DIR}/probe.cpp ${PLATFORM_SHARED} ${DOS_RUNTIME})
