/*
 * Program start.  exec_child takes the request.  For a program that runs
 * in our place it shrinks our block to the PSP and .text.resident, which
 * the linker puts right after the PSP, and jumps there: exec_resident
 * EXECs the program and ends with the program's exit code.  If the
 * program does not start, it grows the block back, puts back the bytes
 * that the shrink and DOS wrote past the kept part, and returns -1.
 *
 * With keep 0 (system) nothing is released: the caller waits for the
 * child and gets 0, or -1 if it did not start.
 *
 * The resident stack is the top of the PSP, below 100h; the caller puts
 * the blank FCB, the parameter block, the path and the tail under it or,
 * when they do not fit there, into exec_spill: the linker script lays it
 * over the start-up code that follows the stub, dead by then.
 */
	.code16

	.section .text.resident,"ax"
exec_keep:	.word	0		/* paragraphs kept from the PSP on */
exec_full:	.word	0		/* paragraphs to grow back to */
exec_save_len:	.word	0		/* bytes saved past the kept part; ffffh: none */
exec_save_buf:	.word	0		/* where, in the caller's data segment */
exec_path:	.long	0		/* far pointers */
exec_params:	.long	0
exec_c_sp:	.word	0		/* the caller's stack */
exec_c_ss:	.word	0

exec_resident:
	ldsw	%cs:exec_path, %dx
	lesw	%cs:exec_params, %bx
	movw	$0x4b00, %ax
	int	$0x21
	/* only CS:IP can be trusted now */
	sbbw	%dx, %dx
	cld
	movw	%cs, %ax
	subw	$0x10, %ax
	cli
	movw	%ax, %ss
	movw	$0x100, %sp
	sti
	testw	%dx, %dx
	jnz	grow_back
	movb	$0x4d, %ah
	int	$0x21			/* AL: the program's exit code */
	movb	$0x4c, %ah
	int	$0x21

grow_back:
	cmpw	$0xffff, %cs:exec_save_len
	je	abandon
	movw	%ax, %es
	movw	%cs:exec_full, %bx
	movb	$0x4a, %ah
	int	$0x21
	jc	abandon
	movw	%cs, %ax
	subw	$0x10, %ax
	addw	%cs:exec_keep, %ax
	movw	%ax, %es
	xorw	%di, %di
	movw	%cs:exec_save_len, %cx
	movw	%cs:exec_save_buf, %si
	movw	%cs:exec_c_ss, %ds
	cld
	rep	movsb
	movw	$-1, %dx
	jmp	back

	/* our memory is gone: end the way a failed start ends the launcher */
abandon:
	movw	$0x4c00, %ax
	int	$0x21

/*
 * int exec_child(uint32_t path, uint32_t params, uint16_t keep,
 *		  uint16_t full, uint16_t save_len, uint16_t save_buf)
 * path and params are far pointers, segment in the high word.  path,
 * params and keep come in EAX, EDX and ECX (-mregparm=3), the rest on
 * the stack, which the callee clears (-mrtd).
 */
	.text
	.globl	exec_child
	.type	exec_child, @function
exec_child:
	pushal
	pushw	%ds
	pushw	%es
	pushw	%fs
	pushw	%gs
	movl	%eax, %cs:exec_path
	movl	%edx, %cs:exec_params
	movw	%cx, %bx
	movw	%bx, %cs:exec_keep
	movw	44(%esp), %ax
	movw	%ax, %cs:exec_full
	movw	48(%esp), %ax
	movw	%ax, %cs:exec_save_len
	movw	52(%esp), %ax
	movw	%ax, %cs:exec_save_buf
	movw	%sp, %cs:exec_c_sp
	movw	%ss, %cs:exec_c_ss
	testw	%bx, %bx
	jz	wait_for_child

	/* The free block's header lands in exec_spill or in the start-up
	   code after it, never in the code that runs from here on
	   (kelvo.ld makes room for it). */
	movw	%cs, %ax
	subw	$0x10, %ax
	movw	%ax, %es
	movb	$0x4a, %ah
	int	$0x21
	movw	$-1, %dx
	jc	exec_return
	movw	%cs, %ax
	subw	$0x10, %ax
	cli
	movw	%ax, %ss
	movw	$0x100, %sp
	sti
	jmp	exec_resident

wait_for_child:
	ldsw	%cs:exec_path, %dx
	lesw	%cs:exec_params, %bx
	movw	$0x4b00, %ax
	int	$0x21
	sbbw	%dx, %dx
back:
	cli
	movw	%cs:exec_c_ss, %ss
	movw	%cs:exec_c_sp, %sp
	sti

	/* DX: 0 or -1; SS:SP: the caller's stack as exec_child left it */
exec_return:
	movzwl	%sp, %esp
	movw	%ss, %ax
	movw	%ax, %ds
	movw	%ax, %es
	cld
	movswl	%dx, %eax
	movl	%eax, 36(%esp)
	popw	%gs
	popw	%fs
	popw	%es
	popw	%ds
	popal
	retl	$12
	.size	exec_child, .-exec_child
