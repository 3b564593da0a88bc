/*
 * GONE.COM path...: stays resident and makes each path vanish as a
 * program start reaches DOS.  An EXEC of the next path of the list
 * (AX=4B00h or 4B03h, the path exactly as given) deletes that file first,
 * so DOS finds it gone after every check the starter made.  It keeps its
 * environment, so that it also stands for any resident program.
 */
	.code16
	.section .text.start,"ax"
	.globl	_start
_start:
	jmp	install
old_21:	.long	0
next:	.word	paths

hook:
	cmpw	$0x4b00, %ax
	je	1f
	cmpw	$0x4b03, %ax
	jne	chain
1:	pushw	%es
	pushw	%di
	pushw	%si
	pushw	%dx
	pushw	%ax
	pushw	%cs
	popw	%es
	movw	%cs:next, %di
	movw	%dx, %si
	cld
2:	lodsb
	scasb
	jne	3f
	testb	%al, %al
	jnz	2b
	pushw	%ds			/* the whole path matched */
	pushw	%cs
	popw	%ds
	movw	next, %dx
	movw	%di, next
	movb	$0x41, %ah
	pushfw
	lcallw	*%cs:old_21
	popw	%ds
3:	popw	%ax
	popw	%dx
	popw	%si
	popw	%di
	popw	%es
chain:	ljmpw	*%cs:old_21

paths:	.fill	128, 1, 0		/* NUL-separated, an empty one last */

/* Everything from here on is given back. */
install:
	movw	$0x81, %si
	movw	$paths, %di
	movb	0x80, %cl
	xorb	%ch, %ch
	cld
4:	jcxz	6f
	lodsb
	decw	%cx
	cmpb	$' ', %al
	jne	5f
	cmpw	$paths, %di
	je	4b
	cmpb	$0, -1(%di)
	je	4b
	xorb	%al, %al
5:	stosb
	jmp	4b
6:	movw	$0, (%di)
	movw	$0x3521, %ax
	int	$0x21
	movw	%bx, old_21
	movw	%es, old_21+2
	movw	$0x2521, %ax
	movw	$hook, %dx
	int	$0x21
	movw	$install + 15, %dx
	shrw	$4, %dx
	movw	$0x3100, %ax
	int	$0x21
