/*
 * Program start.  exec_child takes the request.  For a program that runs
 * in our place it copies exec_stub into the PSP, at the first FCB,
 * shrinks our block to the PSP and the first exec_kept bytes of the code,
 * which hold the start-up code, dead by then (kelvo.ld), and jumps to the
 * stub with the stack under the last word kept: the stub EXECs the
 * program and ends with the program's exit code.  The caller has written
 * the request between the stub and that stack.  If the program does not
 * start, exec_back grows the block back, puts back the bytes that the
 * shrink and DOS wrote past the kept part, and exec_child returns -1.
 *
 * With keep 0 (system) nothing is released: the caller waits for the
 * child and gets 0, or -1 if it did not start.
 */
	.code16

	.globl	exec_stub_at, exec_stub_size
	.set	exec_stub_at, 0x5c	/* the PSP's first FCB */
	/* the last word kept: where a refused start goes on, seen from the
	   PSP (exec_back), or 0 when what DOS writes past the kept part could
	   not be saved: the INT 20h at PSP:0 ends us, with code 0, the way a
	   failed start ends the launcher; the stacks start under it */
	.set	refusal, exec_kept + 0x100 - 2

	/* Runs from the PSP, CS = the PSP, with AX=4B00h, DS:DX the path and
	   ES:BX the parameter block.  The copy is made at every start: a
	   refused one leaves a stack over it. */
	.text
exec_stub:
	int	$0x21
	/* only CS:IP can be trusted now; the request is dead */
	movw	%cs, %bx
	movw	%bx, %ss		/* no interrupt before the next instruction */
	movw	$refusal, %sp
	jnc	1f
	retw
1:	movb	$0x4d, %ah
	int	$0x21			/* AL: the program's exit code */
	movb	$0x4c, %ah
	int	$0x21
exec_stub_end:
	.set	exec_stub_size, exec_stub_end - exec_stub

/*
 * After a refused start.  kelvo.ld puts this section last in the code,
 * beyond what DOS writes past the kept part: it must still be there.
 */
	.section .exec_back,"ax"
	.globl	exec_back
exec_back:
	movw	%cs, %ax		/* the PSP */
	movw	%ax, %es
	addw	$0x10, %ax
	pushw	%ax
	pushw	$grow_back
	lretw
grow_back:
	movw	%cs:exec_full, %bx
	movb	$0x4a, %ah
	int	$0x21
	jc	abandon
	movw	%es, %ax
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

exec_keep:	.word	0		/* paragraphs kept from the PSP on */
exec_full:	.word	0		/* paragraphs to grow back to */
exec_save_len:	.word	0		/* bytes saved past the kept part; ffffh: none */
exec_save_buf:	.word	0		/* where, in the caller's data segment */
exec_c_sp:	.word	0		/* the caller's stack */
exec_c_ss:	.word	0

/*
 * int exec_child(uint32_t path, uint32_t params, uint16_t keep,
 *		  uint16_t full, uint16_t save_len, uint16_t save_buf)
 * path and params are far pointers, segment in the high word.  path,
 * params and keep come in EAX, EDX and ECX (-mregparm=3), the rest on
 * the stack, which the callee clears (-mrtd).
 */
	.text
exec_path:	.long	0		/* far pointers */
exec_params:	.long	0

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

	movw	%cs, %ax
	subw	$0x10, %ax
	movw	%ax, %es
	movw	$exec_stub_at, %di
	movw	$exec_stub, %si
	movw	$exec_stub_size, %cx
	pushw	%cs
	popw	%ds
	cld
	rep	movsb
	xorw	%ax, %ax
	cmpw	$0xffff, %cs:exec_save_len
	je	1f
	movw	$exec_back + 0x100, %ax
1:	movw	%ax, %es:refusal

	/* The free block's header lands in the start-up code right after
	   the kept part, never in the code that runs from here on (kelvo.ld
	   makes room for it). */
	movb	$0x4a, %ah
	int	$0x21
	movw	$-1, %dx
	jc	exec_return
	movw	%es, %cx
	ldsw	%cs:exec_path, %dx
	movw	$0x4b00, %ax
	cli
	movw	%cx, %ss
	movw	$refusal, %sp
	sti
	lesw	%cs:exec_params, %bx
	pushw	%cx
	pushw	$exec_stub_at
	lretw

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
