/* KELVO.EXE: an MZ header, the code segment, then one 64 KB segment for
   data, heap and stack (DS = SS = ES).  No relocations: the start-up code
   finds the data segment from CS.  The fields that platform/dos_structures.h
   names lie at its MZ_... offsets.  Linked with
   --gc-sections: what nothing refers to but must stay is kept by name. */
ENTRY(_start)

EXE_HEADER_SIZE = 0x20;
/* 908 bytes measured at the deepest (a batch file with a long argument
   line); the rest is for resident programs' interrupt handlers, which run
   on our stack (docs/DESIGN.md, the stack). */
STACK_SIZE = 0x900;
/* The code bytes kept after the PSP while the command interpreter of a
   batch file runs: the request and its stack fill them and the PSP's end
   (exec.cpp, resident.S); 400 bytes in all with the block's header.  The
   last word kept masks the stub's exit code; its stack is under it. */
exec_kept = 0x80;
exec_keep_paras = (0x100 + exec_kept) / 16;
exec_mask_at = 0x100 + exec_kept - 2;

SECTIONS
{
	.header 0 : AT(0) {
		SHORT(0x5A4D)                           /* MZ */
		SHORT(__file_size % 512)                /* bytes in the last page */
		SHORT((__file_size + 511) / 512)        /* pages */
		SHORT(0)                                /* relocations */
		SHORT(EXE_HEADER_SIZE / 16)
		SHORT(__minalloc)
		SHORT(0xFFFF)                           /* maxalloc: never 0, or DOS loads us high */
		SHORT(__data_para)                      /* SS, relative to the image */
		SHORT(__stack_top)                      /* SP */
		SHORT(0)                                /* checksum */
		SHORT(_start)                           /* IP */
		SHORT(0)                                /* CS */
		SHORT(0x1C)                             /* relocation table offset */
		SHORT(0)                                /* overlay */
		LONG(0)
	}

	.text 0 : AT(EXE_HEADER_SIZE) {
		/* dead when a program starts: the stub's request goes over the
		   part that is kept, the free block's header over the paragraph
		   after it, the environment's strings moved up past the stub
		   (place_stub) end with that part */
		KEEP(*(.text.start))
		. = MAX(., exec_kept + 16);
		*(.text .text.*)
	}
	__data_para = (SIZEOF(.text) + 15) / 16;

	.data 0 : AT(EXE_HEADER_SIZE + __data_para * 16) {
		/* nothing may live at offset 0: that is the null pointer */
		LONG(0) LONG(0) LONG(0) LONG(0)
		KEEP(*(.data.config_block))	/* what /cfg rewrites */
		*(.rodata .rodata.*)
		. = ALIGN(4);
		__init_array_start = .;
		KEEP(*(.init_array .init_array.*))
		__init_array_end = .;
		*(.data .data.*)
		. = ALIGN(16);
	}
	__file_size = EXE_HEADER_SIZE + __data_para * 16 + SIZEOF(.data);

	.bss (NOLOAD) : {
		__bss_start = .;
		*(.bss .bss.*)
		*(COMMON)
		. = ALIGN(16);
		__bss_end = .;
	}

	__heap_start = __bss_end;
	__stack_top = 0xFFFC;
	__heap_end = 0x10000 - STACK_SIZE;
	/* paragraphs beyond the file's data: the rest of the 64 KB segment */
	__minalloc = 0x1000 - SIZEOF(.data) / 16;

	/DISCARD/ : { *(.eh_frame*) *(.note*) *(.comment) *(.debug*) }
}

ASSERT(SIZEOF(.text) <= 0x10000, "code does not fit its 64 KB segment")
ASSERT(__heap_start + 0x8000 <= __heap_end, "data leaves less than 32 KB of heap")
ASSERT(__init_array_end == __init_array_start, "a static constructor, which crt.cpp never runs")
/* the program start's loader (resident.S, loader.h) and its stack */
ASSERT(DEFINED(exec_loader) ?
       loader_code_at + (exec_loader_end - exec_loader) + loader_stack <= loader_size : 1,
       "the loader leaves less than its stack")
