/*
 * DELKEY.COM path: stays resident and deletes the file path names, once,
 * when a program asks DOS for a key or whether one is waiting (INT 21h
 * AH=01h, 07h, 08h, 0Bh) and Scroll Lock is on; it turns Scroll Lock off
 * and sets the byte at
 * 0040:00F1h to 1 (deleted) or 2 (DOS refused).  So a test deletes a file
 * while a program waits for a key, on a real DOS: the deletion runs before
 * DOS is entered, as the program's own call would.  A lock key puts
 * nothing in the keyboard buffer, which DOS and the BIOS would read first.
 */
	.code16

	.set	BIOS_DATA, 0x40
	.set	SHIFTS, 0x17
	.set	SCROLL_LOCK, 0x10
	.set	DELETED, 0xf1
	.set	PATH_MAX, 80

	.section .text.start,"ax"
	.globl	_start
_start:
	jmp	install

old21:	.long	0
done:	.byte	0
path:	.space	PATH_MAX

hook21:
	cmpb	$0x01, %ah
	je	1f
	cmpb	$0x07, %ah
	je	1f
	cmpb	$0x08, %ah
	je	1f
	cmpb	$0x0b, %ah
	jne	chain
1:	cmpb	$0, %cs:done
	jne	chain
	pushw	%ds
	pushw	%ax
	pushw	%dx
	movw	$BIOS_DATA, %dx
	movw	%dx, %ds
	testb	$SCROLL_LOCK, SHIFTS
	jz	3f
	andb	$~SCROLL_LOCK, SHIFTS
	movb	$1, %cs:done
	pushw	%cs
	popw	%ds
	movw	$path, %dx
	movb	$0x41, %ah
	pushfw
	lcallw	*%cs:old21
	movb	$1, %al
	jnc	2f
	movb	$2, %al
2:	movw	$BIOS_DATA, %dx
	movw	%dx, %ds
	movb	%al, DELETED
3:	popw	%dx
	popw	%ax
	popw	%ds
chain:
	ljmpw	*%cs:old21

/* what DOS may take back once we stay: the path from the command tail,
   the hook, the resident call */
install:
	movw	$0x81, %si
	movw	$path, %di
	movw	$PATH_MAX - 1, %cx
	cld
4:	lodsb				/* leading blanks */
	cmpb	$' ', %al
	je	4b
5:	cmpb	$' ', %al
	jbe	6f
	stosb
	lodsb
	loop	5b
6:	movb	$0, (%di)
	movw	$0x3521, %ax
	int	$0x21
	movw	%bx, old21
	movw	%es, old21+2
	movw	$hook21, %dx
	movw	$0x2521, %ax
	int	$0x21
	movw	$install + 15, %dx	/* paragraphs from the PSP on */
	shrw	$4, %dx
	movw	$0x3100, %ax
	int	$0x21
