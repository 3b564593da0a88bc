/* A COM image: code, data and stack in one segment, loaded at 100h. */
ENTRY(_start)

SECTIONS
{
	.text 0x100 : {
		*(.text.start)
		*(.text .text.*)
		*(.rodata .rodata.*)
		*(.data .data.*)
	}
	.bss (NOLOAD) : {
		__bss_start = .;
		*(.bss .bss.*)
		*(COMMON)
		. = ALIGN(16);
		__bss_end = .;
	}
	/DISCARD/ : { *(.eh_frame*) *(.note*) *(.comment) *(.debug*) *(.init_array*) }
}

ASSERT(__bss_end <= 0xF000, "COM image leaves no room for its stack")
