/*
 * What runs after Kelvo is gone: the stub, the loader, and the jumps to
 * them.  exec_overlay puts a program in our place, as start_plan.cpp
 * planned it and overlay.cpp wrote the PSP, the headers and the loader's
 * fields: the loader that it copies to the top of the program's block
 * (or past it) sizes the block for the program, loads the image there
 * with EXEC's load-overlay call and jumps to it with the registers DOS
 * gives a program it starts.  The program runs at our PSP (moved when
 * the environment block was resized or moved for its name) and
 * ends to our parent, which gets its exit code and how it ended; DOS
 * puts INT 22h to 24h back from the PSP then, and we take no other
 * vector.  If the load fails, we end with code 0 and DOS takes our block
 * and environment back.
 *
 * exec_in_place runs a program as the child of what it keeps of us: it
 * moves the PSP down over the environment block when that lies right
 * below our block, else frees it (place_stub), copies
 * exec_stub into the PSP, at the first FCB, with EXEC's request that
 * exec.cpp made after it, shrinks our block to the PSP and the first
 * exec_kept bytes of the code, which hold the start-up code, dead by then
 * (kelvo.ld), and jumps to the stub with the stack under the last word
 * kept: the stub EXECs the program and ends with the program's exit code
 * masked by that word, or with 0 if it did not start.  These raise INT
 * 21h themselves: intcall's code is gone when they run.
 */
#include "platform/dos_structures.h"
#include "loader.h"

	.code16

	/* Runs from the PSP, CS = the PSP, with AX=4B00h, DS:DX the path and
	   ES:BX the parameter block.  exec_mask_at (kelvo.ld) is the last
	   word kept: the mask of the exit code; the stack is under it. */
	.text
	.globl	exec_stub, exec_stub_end	/* the build prints its size */
exec_stub:
	int	$0x21
	/* only CS:IP can be trusted now; the request is dead */
	movw	%cs, %bx
	movw	%bx, %ss		/* no interrupt before the next instruction */
	movw	$exec_mask_at, %sp
	/* no branch: the assembler sizes the stub before it sizes jumps */
	cmc
	sbbb	%bl, %bl		/* FFh when the program ran, 0 when not */
	andb	%cs:exec_mask_at, %bl
	movb	$0x4d, %ah
	int	$0x21			/* AL: the program's exit code */
	andb	%bl, %al
	movb	$0x4c, %ah
	int	$0x21
exec_stub_end:
	/* the request goes right after the stub; exec.cpp makes it */
	.globl	exec_request_at
	.set	exec_request_at, PSP_FCB1 + exec_stub_end - exec_stub
	.set	exec_block_at, exec_request_at + 1 + FCB_NAME_SIZE	/* EXEC's parameter block */

/*
 * The loader, at LOADER_CODE of its segment, CS = SS = that segment, SP
 * at its end with from and our data segment on top (exec_overlay), the
 * direction flag clear.  First it copies what overlay.cpp made in our
 * data, from there, to where it goes, now that we are gone:
 * the environment block's bytes, then the program's block header and
 * PSP, which follow them there.  Both go downwards, so every word is
 * read before it is overwritten.  Then the PSP is DOS's current one.
 * After EXEC only CS:IP is trusted.
 */
	.globl	exec_loader, exec_loader_end	/* kelvo.ld checks its size, the build prints it */
	/* loader.h's sizes, for kelvo.ld's checks */
	.globl	loader_code_at, loader_stack, loader_size
	.set	loader_code_at, LOADER_CODE
	.set	loader_stack, LOADER_STACK
	.set	loader_size, LOADER_SIZE
exec_loader:
	popw	%si
	popw	%ds
	movw	%cs:LOADER_ENV, %es
	movw	%cs:LOADER_ENV_WORDS, %cx
	xorw	%di, %di
	rep	movsw
	movw	%cs:LOADER_PSP, %bx
	leaw	-1(%bx), %ax
	movw	%ax, %es
	xorw	%di, %di
	movw	$(MCB_SIZE + PSP_SIZE) / 2, %cx
	rep	movsw
	movb	$0x50, %ah
	int	$0x21			/* the current PSP */
	pushw	%cs
	popw	%ds
	movw	%bx, %es
	movw	$0xffff, %bx		/* all first: the free blocks after it join */
	movb	$0x4a, %ah
	int	$0x21
	movw	LOADER_BLOCK, %bx
	movb	$0x4a, %ah
	int	$0x21
	jc	2f
	pushw	%ds
	popw	%es
	movw	$LOADER_LOAD, %bx
	movw	$LOADER_PATH, %dx
	movw	$0x4b03, %ax
	int	$0x21
	jnc	3f
2:	movw	$0x4c00, %ax
	int	$0x21
3:	movw	%cs, %ax
	movw	%ax, %ss
	movw	$LOADER_SIZE, %sp
	movw	%cs:LOADER_PSP, %ds
	movw	$PSP_TAIL_LENGTH, %dx
	movb	$0x1a, %ah
	int	$0x21			/* the DTA a program starts with */
	movw	%ds, %dx
	movw	%dx, %es
	cli
	movw	%cs:LOADER_SS, %ss
	movw	%cs:LOADER_SP, %sp
	testb	$1, %cs:LOADER_COM
	jz	4f
	pushw	$0
4:	movw	%cs:LOADER_FCBS, %ax
	movw	%ax, %bx
	movw	$DOS_ENTRY_CX, %cx
	movw	%cs:LOADER_IP, %si
	movw	%sp, %di
	movw	$DOS_ENTRY_BP, %bp
	sti				/* from after the jump */
	ljmpw	*%cs:LOADER_IP
exec_loader_end:

/*
 * void exec_overlay(const loader_fields *fields, uint16_t seg, const
 * uint8_t *from), fields in AX, seg in DX, from in CX: the loader's
 * fields and code go to seg:0, and the loader takes over on its own
 * stack, with from, the bytes it copies first, on it.  overlay.cpp has
 * made the arena's headers below our block, and at from the
 * environment, the block's header and the PSP, what DOS makes them for
 * a program it starts.
 */
	.globl	exec_overlay
	.type	exec_overlay, @function
exec_overlay:
	movw	%cx, %bx
	movw	%ds, %bp
	movw	%ax, %si
	movw	%dx, %es
	xorw	%di, %di
	cld
	movw	$LOADER_CODE / 2, %cx
	rep	movsw
	pushw	%cs
	popw	%ds
	movw	$exec_loader, %si
	movw	$exec_loader_end - exec_loader, %cx
	rep	movsb
	movw	%es, %ax
	cli
	movw	%ax, %ss
	movw	$LOADER_SIZE, %sp
	sti
	pushw	%bp			/* our data segment */
	pushw	%bx			/* and from in it, for the loader */
	pushw	%ax
	pushw	$LOADER_CODE
	lretw
	.size	exec_overlay, .-exec_overlay

/*
 * void exec_in_place(const void *request, uint16_t size, uint16_t path,
 * uint16_t mask): the request (near, in AX) of size bytes (DX), made by
 * exec.cpp to lie at exec_request_at of the PSP, with the path's offset
 * there (CX); the mask on the stack.  The stub goes to the PSP's first
 * FCB, the request after it, over the start-up code when it is long
 * (the caller has checked that it leaves the stack room), the mask to
 * exec_mask_at; where place_stub moved the PSP, the block's environment
 * and segments are set to where it lies now.  Our block shrinks to what
 * is kept, and the stub runs.  Does not return.
 */
	.globl	exec_in_place
	.type	exec_in_place, @function
exec_in_place:
	movw	%ax, %bx		/* the request */
	movw	%cx, %bp		/* the path's offset */
	pushw	%dx			/* the request's size */
	movw	6(%esp), %dx		/* the mask */
	movw	%cs, %ax
	subw	$PSP_PARAS, %ax
	movw	%ax, %es
	movw	%es:PSP_ENV, %cx
	call	place_stub
	movw	%dx, %es:exec_mask_at
	movw	%cx, %dx
	popw	%cx
	movw	%bx, %si
	cld
	movw	$exec_request_at, %di
	rep	movsb
	/* the block as the stub's PSP and the environment now stand */
	movw	%dx, %es:exec_block_at
	movw	%es, %ax
	movw	%ax, %es:exec_block_at + 4	/* the tail's */
	movw	%ax, %es:exec_block_at + 8	/* the FCBs' */
	movw	%ax, %es:exec_block_at + 12
	pushw	%ds
	pushw	%cs
	popw	%ds
	movw	$exec_stub, %si
	movw	$PSP_FCB1, %di
	movw	$exec_stub_end - exec_stub, %cx
	rep	movsb
	popw	%ds

	/* The free block's header lands in the start-up code right after
	   the kept part, never in the code that runs from here on (kelvo.ld
	   makes room for it).  Shrinking cannot fail; if DOS says it did,
	   we end as a start that failed. */
	movw	$exec_keep_paras, %bx
	movb	$0x4a, %ah
	int	$0x21
	movw	$0x4c00, %ax
	jc	2f
	movw	%es, %cx
	movw	%cx, %ds
	movw	$exec_block_at, %bx
	movw	%bp, %dx
	movw	$0x4b00, %ax
	cli
	movw	%cx, %ss
	movw	$exec_mask_at, %sp
	sti
	pushw	%cx
	pushw	$PSP_FCB1
	lretw
2:	int	$0x21
	.size	exec_in_place, .-exec_in_place

/*
 * The stub at the bottom of what we give up, so that the child's
 * environment block and its own block lie right above it, as they lie
 * when the program is typed at the prompt.  CX is our environment block,
 * ES = AX our PSP.  When the block is ours and lies right below our
 * block, our PSP and header move down to it and the strings up past the
 * stub's block, to where EXEC's copy of them will go (the copy then stays
 * in place): ES and CX say where.  The strings end in the start-up code
 * the stub keeps, dead by then (kelvo.ld); the PSP waits on the stack
 * while they move.  Any other block is freed, and the child's copy may
 * go into its hole below the stub.  Either way the PSP names no
 * environment.  Keeps BX, DX, BP and DS.
 */
place_stub:
	movw	$0, %es:PSP_ENV
	jcxz	9f
	pushw	%ds
	pushw	%bx
	pushw	%dx
	movw	%cx, %bx
	decw	%bx
	movw	%bx, %ds		/* the environment's header */
	cmpw	MCB_OWNER, %ax
	jne	7f
	movw	MCB_PARAS, %si
	leaw	2(%bx,%si), %di
	cmpw	%di, %ax
	je	1f
7:	pushw	%cx
	movw	%cx, %es
	movw	%ax, %bx
	movb	$0x49, %ah
	int	$0x21
	movw	%bx, %es
	popw	%cx
6:	popw	%dx
	popw	%bx
	popw	%ds
9:	ret
1:	movw	%cx, %dx		/* DX: the environment, the new PSP */
	movw	%si, %bx		/* BX: its paragraphs */
	decw	%ax
	movw	%ax, %ds		/* our header, over the environment's */
	decw	%cx
	movw	%cx, %es
	xorw	%si, %si
	xorw	%di, %di
	movw	$8, %cx
	cld
	rep	movsw
	movw	%dx, %es:MCB_OWNER
	leaw	1(%bx), %cx
	addw	%cx, %es:MCB_PARAS
	incw	%ax			/* our PSP */
	pushw	%ss
	popw	%es
	subw	$PSP_SIZE, %sp
	movw	%sp, %di
	movw	%ax, %ds
	xorw	%si, %si
	movw	$PSP_SIZE / 2, %cx
	rep	movsw			/* the PSP, on the stack */
	movw	%dx, %ds
	movw	%dx, %cx
	addw	$exec_keep_paras + 1, %cx
	movw	%cx, %es
	pushw	%cx			/* the strings' place, for EXEC */
	movw	%bx, %cx
	shlw	$4, %cx
	movw	%cx, %si
	decw	%si
	movw	%si, %di
	std
	rep	movsb			/* from the top: over what is read already */
	cld
	popw	%bx			/* the strings */
	pushw	%ss
	popw	%ds
	movw	%sp, %si
	movw	%dx, %es
	xorw	%di, %di
	movw	$PSP_SIZE / 2, %cx
	rep	movsw			/* the PSP in its new place */
	addw	$PSP_SIZE, %sp
	cmpw	%ax, %es:PSP_HANDLES + 2	/* our handle table, in our PSP */
	jne	5f
	movw	%dx, %es:PSP_HANDLES + 2
5:	pushw	%bx
	movw	%dx, %bx
	movb	$0x50, %ah
	int	$0x21			/* the current PSP */
	popw	%cx
	movw	%dx, %es
	jmp	6b
