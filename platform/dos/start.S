/* Program entry. */
	.code16

	.section .text.start,"ax"
	.globl	_start
_start:
	/* Nothing before cpu_ok may be beyond the 8086: on an older processor
	   a 386 instruction is an invalid opcode, or a different one.  An 8086
	   or 186 keeps FLAGS bits 12-15 set; a 286 in real mode keeps them
	   clear. */
	pushfw
	popw	%ax
	movw	%ax, %cx
	andw	$0x0fff, %ax
	pushw	%ax
	popfw
	pushfw
	popw	%ax
	andw	$0xf000, %ax
	cmpw	$0xf000, %ax
	je	too_old
	movw	%cx, %ax
	orw	$0x7000, %ax
	pushw	%ax
	popfw
	pushfw
	popw	%ax
	pushw	%cx
	popfw
	testw	$0x7000, %ax
	jnz	cpu_ok
too_old:
	pushw	%cs
	popw	%ds
	movw	$cpu_message, %dx
	movb	$0x09, %ah
	int	$0x21
	movw	$0x4c01, %ax
	int	$0x21
cpu_message:
	.ascii	"Kelvo needs an 80386 or later\r\n$"

	.globl	cpu_ok
cpu_ok:
	/* DOS gives DS = ES = PSP; SS:SP is our data segment, set by the header */
	movw	%es, %bx
	movw	%ss, %ax
	movw	%ax, %ds
	movw	%ax, %es
	movzwl	%sp, %esp		/* DOSBox only sets SP */
	cld

	movw	$__bss_start, %di	/* dwords, then the odd bytes */
	movw	$__bss_end, %cx
	subw	%di, %cx
	movw	%cx, %dx
	shrw	$2, %cx
	xorl	%eax, %eax
	rep	stosl
	movw	%dx, %cx
	andw	$3, %cx
	rep	stosb

	movw	%bx, psp_segment
	movw	%cs, code_segment
	calll	dos_start		/* never returns */
