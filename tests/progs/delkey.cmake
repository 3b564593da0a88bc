# Programs for the FreeDOS scenes: DELKEY.COM deletes a file while a
# program waits for a key.
add_dos_program(delkey OUTPUT ${PROGS}/DELKEY.COM
	LDSCRIPT ${CMAKE_CURRENT_LIST_DIR}/com.ld
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/delkey.S RUNTIME none NO_LTO)
