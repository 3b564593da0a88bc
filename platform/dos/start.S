/* Program entry and the interrupt glove box. */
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

/*
 * intcall(intno, in, out): load the registers from *in, raise the
 * interrupt, store the registers into *out (when not null).  The C side
 * may rely on DS = ES = SS, a clear direction flag and the upper half of
 * ESP clear afterwards, whatever the handler did.
 */
	.text
	.globl	intcall
	.type	intcall, @function
intcall:
	pushal
	pushw	%ds
	pushw	%es
	pushw	%fs
	pushw	%gs
	pushfl
	movb	48(%esp), %al
	movb	%al, %cs:int_number

	/* copy *in onto the stack and pop it into the registers */
	subw	$44, %sp
	movl	52+44(%esp), %esi
	movw	%sp, %di
	movw	$22, %cx
	rep	movsw
	popal
	popw	%gs
	popw	%fs
	popw	%es
	popw	%ds
	popfl

	.byte	0xcd			/* int imm8 */
int_number:
	.byte	0

	pushfl
	pushw	%ds
	pushw	%es
	pushw	%fs
	pushw	%gs
	pushal
	movzwl	%sp, %esp
	movw	%ss, %ax
	movw	%ax, %ds
	movw	%ax, %es
	cld

	movl	56+44(%esp), %edi
	andl	%edi, %edi
	jz	1f
	movw	%sp, %si
	movw	$22, %cx
	rep	movsw
1:
	addw	$44, %sp
	popfl
	popw	%gs
	popw	%fs
	popw	%es
	popw	%ds
	popal
	retl
	.size	intcall, .-intcall
