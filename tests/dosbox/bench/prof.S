/*
 * PROF.COM: samples where the programs run.  PROF stays resident with a
 * buffer of 64 KB and has the CMOS clock's periodic interrupt (IRQ 8, INT
 * 70h, which leaves the PIT and its tick alone) note CS:IP at 8,192 Hz,
 * 16,384 samples at most; PROF D stops it, puts INT 70h back and writes
 * the samples to C:\PROF.DAT, CS:IP a dword each.  tests/dosbox/bench/
 * profile.py runs KELVO under it.
 */
	.code16

	.set	CMOS_INDEX, 0x70
	.set	CMOS_DATA, 0x71
	.set	RATE_8192_HZ, 0x03	/* register A's rate bits */
	.set	PERIODIC, 0x40		/* register B's periodic interrupt enable */

	.section .text.start,"ax"
	.globl	_start
_start:
	movw	$0x81, %si		/* the tail: D stops, anything else starts */
1:	lodsb
	cmpb	$' ', %al
	je	1b
	andb	$0xdf, %al
	cmpb	$'D', %al
	je	dump

	movw	$0x3570, %ax
	int	$0x21
	movw	%bx, old70
	movw	%es, old70+2
	movw	$sample, %dx
	movw	$0x2570, %ax
	int	$0x21
	movw	$resident_end + 15, %dx	/* the buffer: the paragraphs after */
	shrw	$4, %dx
	movw	%cs, %ax
	addw	%dx, %ax
	movw	%ax, buffer
	addw	$0x1000, %dx		/* and 64 KB of them kept */
	cli
	movb	$0x0a, %al
	outb	%al, $CMOS_INDEX
	inb	$CMOS_DATA, %al
	andb	$0xf0, %al
	orb	$RATE_8192_HZ, %al
	movb	%al, %ah
	movb	$0x0a, %al
	outb	%al, $CMOS_INDEX
	movb	%ah, %al
	outb	%al, $CMOS_DATA
	movb	$0x0b, %al
	outb	%al, $CMOS_INDEX
	inb	$CMOS_DATA, %al
	orb	$PERIODIC, %al
	movb	%al, %ah
	movb	$0x0b, %al
	outb	%al, $CMOS_INDEX
	movb	%ah, %al
	outb	%al, $CMOS_DATA
	inb	$0xa1, %al		/* IRQ 8 on, and the cascade */
	andb	$0xfe, %al
	outb	%al, $0xa1
	inb	$0x21, %al
	andb	$0xfb, %al
	outb	%al, $0x21
	movb	$0x0c, %al		/* a pending flag read clears it */
	outb	%al, $CMOS_INDEX
	inb	$CMOS_DATA, %al
	sti
	movw	$0x3100, %ax
	int	$0x21

/* INT 70h: the interrupted CS:IP into the buffer, then register C read,
   which lets the clock interrupt again, and both PICs told the end. */
sample:
	pushw	%ax
	pushw	%bx
	pushw	%ds
	pushw	%bp
	movw	%sp, %bp
	cmpb	$0, %cs:full
	jne	2f
	movw	%cs:buffer, %ax
	movw	%ax, %ds
	movw	%cs:count, %bx
	movw	8(%bp), %ax		/* IP */
	movw	%ax, (%bx)
	movw	10(%bp), %ax		/* CS */
	movw	%ax, 2(%bx)
	addw	$4, %bx
	movw	%bx, %cs:count
	jnz	2f
	movb	$1, %cs:full
2:	movb	$0x0c, %al
	outb	%al, $CMOS_INDEX
	inb	$CMOS_DATA, %al
	movb	$0x20, %al
	outb	%al, $0xa0
	outb	%al, $0x20
	popw	%bp
	popw	%ds
	popw	%bx
	popw	%ax
	iret

old70:	.word	0, 0
buffer:	.word	0			/* its segment */
count:	.word	0			/* bytes of samples in it */
full:	.byte	0
	.p2align 4
resident_end:

/* PROF D: the resident copy is where INT 70h leads. */
dump:
	movw	$0x3570, %ax
	int	$0x21
	cli
	movb	$0x0b, %al
	outb	%al, $CMOS_INDEX
	inb	$CMOS_DATA, %al
	andb	$~PERIODIC, %al
	movb	%al, %ah
	movb	$0x0b, %al
	outb	%al, $CMOS_INDEX
	movb	%ah, %al
	outb	%al, $CMOS_DATA
	sti
	pushw	%ds
	movw	%es:old70, %dx
	movw	%es:old70+2, %ax
	movw	%ax, %ds
	movw	$0x2570, %ax
	int	$0x21
	popw	%ds
	movw	$name, %dx
	xorw	%cx, %cx
	movb	$0x3c, %ah
	int	$0x21
	jc	4f
	movw	%ax, %bx
	movw	%es:count, %cx
	cmpb	$0, %es:full		/* the flags last through the moves */
	movw	%es:buffer, %ax
	pushw	%ds
	movw	%ax, %ds
	movw	$0, %dx
	jz	3f
	movw	$0x8000, %cx		/* a full buffer in two halves */
	movb	$0x40, %ah
	int	$0x21
	movw	$0x8000, %dx
	movw	$0x8000, %cx
3:	movb	$0x40, %ah
	int	$0x21
	popw	%ds
	movb	$0x3e, %ah
	int	$0x21
	movw	$0x4c00, %ax
	int	$0x21
4:	movw	$0x4c01, %ax
	int	$0x21
name:	.asciz	"C:\\PROF.DAT"
