/* HARNESS.COM: the resident part first (entry jump, hooks, handlers and
   their data), then the installer, which DOS takes back. */
ENTRY(_start)

SECTIONS
{
	.resident 0x100 : {
		*(.text.entry)
		*(.text.hooks)
		*(.text.intcall)
		*regs.cpp.o(.text .text.*)
		*testlib.cpp.o(.text .text.*)
		*resident.cpp.o(.text .text.*)
		*resident.cpp.o(.rodata .rodata.*)
		*resident.cpp.o(.data .data.*)
		*(.data.hooks)
		/* zeros in the file: the installer never clears them */
		*resident.cpp.o(.bss .bss.* COMMON)
		. = ALIGN(16);
		resident_end = .;
	}

	.transient : {
		*(.text .text.*)
		*(.rodata .rodata.*)
		*(.data .data.*)
	}

	.init_array : { *(.init_array .init_array.*) }

	.bss (NOLOAD) : {
		__tbss_start = .;
		*(.bss .bss.* COMMON)
		__tbss_end = .;
	}

	/DISCARD/ : { *(.eh_frame*) *(.note*) *(.comment) *(.debug*) }
}

ASSERT(SIZEOF(.init_array) == 0, "nothing runs static constructors here")
ASSERT(__tbss_end <= 0xfff0, "the installer does not fit its segment")
ASSERT(resident_end <= 0xc000, "resident part too large")
