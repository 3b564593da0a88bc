// INPUTOPS.EXE: a program for the test driver's own tests.  Its argument is
// a list of operations, one letter each:
//   k  wait with INT 21h AH=0Bh, read with AH=07h (again after a 0)
//   r  INT 21h AH=07h       x  AH=08h       e  AH=01h (echo)
//   d  AH=06h DL=FFh until a character comes      f  AH=0Ch AL=07h
//   b  INT 16h AH=01h until a key waits, then AH=00h      B  AH=10h
//   l  INT 21h AH=0Ah, a line
//   c  run C:\INPUTOPS.EXE k as a child (INT 21h AX=4B00h)
//   a  INT 21h AH=07h until Esc: the count and the sum of what came before
//   m  mouse reset     s  show     h  hide
//   p  one wait as a menu does: a key if one waits, else a left press,
//      else a right press
// Before each input operation it draws step i, i counting the input
// operations before it: "STEP ii" at (1, 1) in attribute (i % 8) * 16 + 15,
// the digit i % 10 at (80, 25) in 4Eh, the cursor at (i + 1, 2), normal for
// an even i and hidden for an odd one.  It starts from a blank screen in
// 07h with the 256 characters on rows 4 to 11 (32 a row) in 0Ah and a box
// at rows 13 to 15.  Each operation prints what it got; the exit code is
// the number of operations done.
#include "libc.h"
#include "bios.h"
#include "platform/services.h"
#include "tests/progs/testlib.h"

static int step;

static void put_cell(int col, int row, uint8_t ch, uint8_t attr)
{
	set_fs(COLOUR_TEXT_SEGMENT);
	wrfs16(attr << 8 | ch, ((row - 1) * 80 + col - 1) * 2);
}

static void put_text(int col, int row, const char *s, uint8_t attr)
{
	while (*s)
		put_cell(col++, row, *s++, attr);
}

static void start_screen(void)
{
	static const char *box[] = { "\xc9\xcd\xcd\xbb", "\xba  \xba", "\xc8\xcd\xcd\xbc" };
	for (int row = 1; row <= 25; row++)
		for (int col = 1; col <= 80; col++)
			put_cell(col, row, ' ', 0x07);
	for (int c = 0; c < 256; c++)
		put_cell(c % 32 + 1, c / 32 + 4, c, 0x0a);
	for (int i = 0; i < 3; i++)
		put_text(1, 13 + i, box[i], 0x1e);
}

static void draw_step(void)
{
	char text[16];
	sprintf(text, "STEP %02d", step);
	put_text(1, 1, text, (step % 8) * 16 + 15);
	put_cell(80, 25, '0' + step % 10, 0x4e);
	call_int(0x10, 0x0200, 0, 0, 1 << 8 | step % 80);
	call_int(0x10, 0x0103, 0, step % 2 ? 0x2607 : 0x0607, 0);
	step++;
}

static uint8_t dos_char(uint16_t ax)
{
	return call_int(0x21, ax, 0, 0, 0).al;
}

// kbhit and getch as the program's console does them
static void dos_key(void)
{
	while (!dos_char(0x0b00))
		;
	uint8_t c = dos_char(0x0700);
	if (c)
		printf("k %02x\n", c);
	else
		printf("k 00 %02x\n", dos_char(0x0700));
}

static void direct_console(void)
{
	biosregs r;
	do
		r = call_int(0x21, 0x0600, 0, 0, 0xff);
	while (r.eflags & 0x40);
	printf("d %02x\n", r.al);
}

static void bios_key(void)
{
	while (call_int(0x16, 0x0100, 0, 0, 0).eflags & 0x40)
		;
	printf("b %04x\n", call_int(0x16, 0x0000, 0, 0, 0).ax);
}

static void read_all(void)
{
	uint32_t count = 0, sum = 0;
	uint8_t c;
	while ((c = dos_char(0x0700)) != 0x1b) {
		count++;
		sum += c;
	}
	printf("a %u %u\n", count, sum);
}

static void read_line(void)
{
	static char buf[42];
	buf[0] = 40;
	call_int(0x21, 0x0a00, 0, 0, near(buf));
	buf[2 + (uint8_t)buf[1]] = 0;
	printf("l %s\n", buf + 2);
}

static void run_child(void)
{
	static char tail[] = "\x02 k\r";
	static char fcb[16];
	static exec_block block;
	block.tail_off = (uint16_t)(uintptr_t)tail;
	block.fcb1_off = block.fcb2_off = (uint16_t)(uintptr_t)fcb;
	block.tail_seg = block.fcb1_seg = block.fcb2_seg = ds();
	int32_t result = int21(0x4b00, near(&block), 0, near("C:\\INPUTOPS.EXE"));
	printf("c %s\n", result < 0 ? "failed" : "done");
}

static int mouse(int ax, int bx, REGS *out)
{
	REGS in = {};
	in.x.ax = ax;
	in.x.bx = bx;
	in.x.cx = in.x.dx = 0;
	return int86(0x33, &in, out);
}

static bool report_press(int button, char name)
{
	REGS r;
	mouse(5, button, &r);
	if (!r.x.bx)
		return false;
	printf("%c %d %d %d\n", name, r.x.bx, r.x.cx, r.x.dx);
	return true;
}

static void wait_event(void)
{
	for (;;) {
		if (dos_char(0x0b00)) {
			dos_key();
			return;
		}
		if (report_press(0, 'L') || report_press(1, 'R'))
			return;
	}
}

static void mouse_op(char op)
{
	REGS r;
	if (op == 'm') {
		mouse(0, 0, &r);
		printf("m %04x %04x\n", r.x.ax, r.x.bx);
	} else {
		mouse(op == 's' ? 1 : 2, 0, &r);
	}
}

static bool input_op(char op)
{
	switch (op) {
	case 'k': dos_key(); break;
	case 'r': printf("r %02x\n", dos_char(0x0700)); break;
	case 'x': printf("x %02x\n", dos_char(0x0800)); break;
	case 'e': printf("\ne %02x\n", dos_char(0x0100)); break;
	case 'f': printf("f %02x\n", dos_char(0x0c07)); break;
	case 'd': direct_console(); break;
	case 'b': bios_key(); break;
	case 'B': printf("B %04x\n", call_int(0x16, 0x1000, 0, 0, 0).ax); break;
	case 'l': read_line(); break;
	case 'a': read_all(); break;
	case 'p': wait_event(); break;
	default: return false;
	}
	return true;
}

int main(int argc, char **argv)
{
	const char *ops = argc > 1 ? argv[1] : "";
	int done = 0;
	start_screen();
	for (; ops[done]; done++) {
		char op = ops[done];
		if (op == 'm' || op == 's' || op == 'h') {
			mouse_op(op);
			continue;
		}
		if (op == 'c') {
			run_child();
			continue;
		}
		draw_step();
		if (!input_op(op)) {
			printf("? %c\n", op);
			break;
		}
	}
	return done;
}
