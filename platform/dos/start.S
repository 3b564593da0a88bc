/* Program entry. */
	.code16

	.section .text.start,"ax"
	.globl	_start
_start:
	/* DOS gives DS = ES = PSP; SS:SP is our data segment, set by the header */
	movw	%es, %bx
	movw	%ss, %ax
	movw	%ax, %ds
	movw	%ax, %es
	movzwl	%sp, %esp		/* DOSBox only sets SP */
	cld

	movw	$__bss_start, %di
	movw	$__bss_end, %cx
	subw	%di, %cx
	xorb	%al, %al
	rep	stosb

	movw	%bx, psp_segment
	movw	%cs, code_segment
	calll	dos_start		/* never returns */
