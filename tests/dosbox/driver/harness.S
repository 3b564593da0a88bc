/*
 * HARNESS.COM: a resident test driver that plays a script of keys and
 * mouse presses to a DOS program and records its screen.
 *
 *   HARNESS script-file snapshot-file
 *
 * Script file: a header (harness.h: "KSCR", version 1, flags, end key,
 * record count), then 6-byte records, loaded into a block of their own: a key (scan << 8 | ascii; extended
 * keys have ascii 0), a press (button 0 left, 1 right, 2 middle, and the
 * driver's X and Y: 8 units a cell), the end of a step, or a deletion:
 * its second byte counts the records after it that hold the file's path,
 * NUL-terminated.  A step is what the user does at one moment: keys typed
 * ahead, presses made between two polls, a file deleted from under the
 * program.  Flag 1 means "no mouse".  A file is deleted (INT 21h AH=41h)
 * as its step is released, or at the next hooked call where DOS may be
 * called; one deletion waits at most.
 *
 * Input: INT 16h AH=00h/01h/10h/11h and INT 21h AH=01h, 06h (DL=FFh),
 * 07h, 08h, 0Bh and 0Ch are answered from the script; every other INT 16h
 * and INT 21h call goes to the old handler.  INT 33h is answered whole:
 * function 0 (AX=FFFFh, BX=3; AX=0 in "no mouse" mode), 1 and 2 (a
 * visibility level, 0 visible), 3, 4, 5 (press count, position of the
 * last press, count cleared), 6 (no releases); other functions change
 * nothing.  Every call is counted; in "no mouse" mode only function 0
 * answers, the others are counted and change nothing.
 *
 * An input request is a keyboard read or status query or a mouse poll
 * (functions 3, 5, 6).  At a request, when everything released so far
 * has been consumed (no key waiting, no press count left), the driver
 * takes a snapshot of the screen, tagged with the number of steps
 * consumed, and releases the next step.  A blocking read with no key
 * waiting releases steps until one brings a key; so do 256 requests in
 * a row that consume nothing (the program is not polling the button that
 * holds a press); each such step counts as forced.  When the script has
 * run out, every read gets the end key and every status query reports
 * it.  INT 21h AH=4Ch takes a snapshot too (exit), and so do AX=4B00h
 * and 4B03h (exec) unless the driver's parent, the shell, is starting a
 * program.
 *
 * Snapshots wait in memory (4 at most; more are counted as lost) and are
 * appended to the snapshot file at an INT 21h call, or at any hooked call
 * while the InDOS and critical error flags are clear.  Snapshot file: a
 * header ("KSNP"), then per snapshot a 48-byte header and the 4000 bytes
 * of the active text page (at B000h in mode 7, B800h in any other).
 */
#include "biosregs.inc"
	.code16

	.section .text.entry,"ax"
	.globl	_start
_start:
	jmp	install_start

	.section .text.hooks,"ax"

/* a call made while we handle one goes straight to the old handler */
	.macro	hook name, which
	.globl	\name
\name:
	cmpb	$0, %cs:busy
	jne	1f
	movb	$\which, %cs:which
	jmp	enter
1:	ljmpw	*%cs:old_vectors+4*\which
	.endm

	hook	hook16, 0
	hook	hook21, 1
	hook	hook33, 2

/*
 * The registers go onto the caller's stack in the layout of biosregs
 * (44 bytes, the iret frame above them), are copied to regs, and the
 * handler runs on our own stack with DS = ES = SS = CS.
 */
enter:
	movb	$1, %cs:busy
	push_biosregs
	cld
	movw	%ss, %cs:caller_ss
	movw	%sp, %cs:caller_sp
	movw	%cs, %ax
	movw	%ax, %es
	movw	%ss, %dx
	movw	%dx, %ds
	movw	%sp, %si
	movw	$regs, %di
	movw	$22, %cx
	rep	movsw
	movw	%ax, %ds
	movw	%ax, %ss
	movl	$stack_top, %esp

	movzbl	which, %eax		/* handle_interrupt(which, &regs), -mregparm=3 */
	movl	$regs, %edx
	calll	handle_interrupt

	movw	caller_ss, %ss
	movzwl	caller_sp, %esp
	testl	%eax, %eax
	jz	chain
	movw	%ax, %bx
	movw	%ss, %dx
	movw	%dx, %es
	movw	%sp, %di
	movw	$regs, %si
	movw	$22, %cx
	rep	movsw
	cmpw	$1, %bx
	jne	chain

	/* the handler's CF, PF, AF, ZF, SF and OF go back to the caller */
	movw	%sp, %bp
	movw	regs+40, %ax
	andw	$0x08d5, %ax
	andw	$~0x08d5, 48(%bp)
	orw	%ax, 48(%bp)
	movw	$give_back, %cs:chain_to
	movw	%cs, %cs:chain_to+2
	jmp	leave

chain:
	movzbw	%cs:which, %bx
	shlw	$2, %bx
	movl	%cs:old_vectors(%bx), %eax
	movl	%eax, %cs:chain_to

	/* no call may come in and take chain_to before the jump */
leave:
	cli
	movb	$0, %cs:busy
	pop_biosregs
	ljmpw	*%cs:chain_to
give_back:
	iretw

/* intcall and the register helpers are the program's own
   (platform/dos/intcall.S, regs.cpp), kept resident. */

	.section .data.hooks,"aw"
	.globl	old_vectors
	.balign	4
old_vectors:
	.long	0, 0, 0
chain_to:
	.long	0
regs:
	.space	44
caller_ss:
	.word	0
caller_sp:
	.word	0
busy:
	.byte	0
which:
	.byte	0
	.balign	16
	.space	2048
stack_top:

/* The installer's entry: everything from here on is given back to DOS. */
	.text
install_start:
	movl	$install_stack_top, %esp
	cld
	movw	$__tbss_start, %di
	movw	$__tbss_end, %cx
	subw	%di, %cx
	xorb	%al, %al
	rep	stosb
	calll	install_main

	.section .bss.install,"aw",@nobits
	.balign	16
	.space	2048
install_stack_top:
