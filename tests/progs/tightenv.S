/*
 * What TIGHT.COM cannot do in C++: EXEC's load call, on a stack that
 * nothing uses again while the program runs (DOS keeps our registers
 * there and returns through them when the program ends), the jump into
 * the loaded program, and the return from it.  A COM program: CS = DS =
 * SS throughout.
 */
	.code16

	.text
/* int32_t exec_load(path in EAX, parameter block in EDX): 0, or -1 */
	.globl	exec_load
	.type	exec_load, @function
exec_load:
	pushl	%ebx
	pushl	%esi
	pushl	%edi
	pushl	%ebp
	movw	%sp, %cs:caller_sp
	movw	$load_stack_end, %sp
	movw	%dx, %bx
	movw	%ax, %dx
	movw	$0x4b01, %ax
	int	$0x21
	movw	%cs, %bx		/* a mov leaves the carry flag as DOS set it */
	movw	%bx, %ss
	movw	%cs:caller_sp, %sp
	movw	%bx, %ds
	movw	%bx, %es
	sbbl	%eax, %eax
	movzwl	%sp, %esp
	cld
	popl	%ebp
	popl	%edi
	popl	%esi
	popl	%ebx
	retl
	.size	exec_load, .-exec_load

/* Enters the loaded program with program_entry's registers, as DOS
   enters a program it starts. */
	.globl	enter_program
	.type	enter_program, @function
enter_program:
	cli
	movw	%cs:entry_ss, %ss
	movw	%cs:entry_sp, %sp
	sti
	movw	%cs:entry_psp, %dx
	movw	%dx, %ds
	movw	%dx, %es
	movw	%cs:entry_ax, %ax
	xorw	%bx, %bx
	movw	$0xff, %cx
	movw	%cs:entry_ip, %si
	movw	%sp, %di
	movw	$0x91c, %bp
	ljmpw	*%cs:entry_ip
	.size	enter_program, .-enter_program

/* Where the program's PSP sends its end: we end with its exit code. */
	.globl	program_ended
program_ended:
	movw	%cs, %ax
	movw	%ax, %ds
	movw	%ax, %es
	movw	%ax, %ss
	movw	$load_stack_end, %sp
	movb	$0x4d, %ah
	int	$0x21
	movb	$0x4c, %ah
	int	$0x21

	.data
caller_sp:
	.word	0
	.globl	program_entry
program_entry:				/* struct start_entry */
entry_ip:	.word	0
entry_cs:	.word	0
entry_ss:	.word	0
entry_sp:	.word	0
entry_psp:	.word	0
entry_ax:	.word	0

	.bss
load_stack:
	.space	256
load_stack_end:
