/* The interrupt glove box: every BIOS, DOS and driver call of the running
   program goes through it (the stub and the loader of resident.S, which run
   after it is gone, raise their own). */
#include "biosregs.inc"
	.code16

/*
 * intcall(intno, in, out): load the registers from *in, raise the
 * interrupt, store the registers into *out (when not null).  The
 * arguments come in AL, EDX and ECX (-mregparm=3).  The C side
 * may rely on DS = ES = SS, a clear direction flag and the upper half of
 * ESP clear afterwards, whatever the handler did.  SS:SP is put back
 * from the code segment: DOS's EXEC of a child (system) may return with
 * any stack.
 */
	.section .text.intcall,"ax"
	.globl	intcall
	.type	intcall, @function
intcall:
	pushal
	pushw	%ds
	pushw	%es
	pushw	%fs
	pushw	%gs
	pushfl
	movb	%al, %cs:int_number
	jmp	2f			/* a 486 may have prefetched the old number */
2:

	/* copy *in onto the stack and pop it into the registers */
	subw	$44, %sp
	movl	%edx, %esi
	movw	%sp, %di
	movw	$11, %cx
	rep	movsl
	pop_biosregs
	movw	%sp, %cs:int_sp
	movw	%ss, %cs:int_ss

	.byte	0xcd			/* int imm8 */
int_number:
	.byte	0

	movw	%cs:int_ss, %ss		/* no interrupt before the next instruction */
	movw	%cs:int_sp, %sp
	push_biosregs
	movzwl	%sp, %esp
	movw	%ss, %ax
	movw	%ax, %ds
	movw	%ax, %es
	cld

	movl	36+44(%esp), %edi		/* out: ECX as pushal saved it */
	andl	%edi, %edi
	jz	1f
	movw	%sp, %si
	movw	$11, %cx
	rep	movsl
1:
	addw	$44, %sp
	popfl
	popw	%gs
	popw	%fs
	popw	%es
	popw	%ds
	popal
	retl
int_sp:	.word	0
int_ss:	.word	0
	.size	intcall, .-intcall
