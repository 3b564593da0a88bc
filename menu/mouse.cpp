// The mouse driver through INT 33h.
#include "libc.h"
#include "platform/services.h"
#include "menu/menu.h"

int16_t mouse_present;

// What the driver returned stays in mouse_regs.
static REGS mouse_regs;

static uint16_t mouse_call(uint16_t ax, uint16_t bx)
{
	mouse_regs.x.ax = ax;
	mouse_regs.x.bx = bx;
	mouse_regs.x.cx = 0;
	mouse_regs.x.dx = 0;
	int86(0x33, &mouse_regs, &mouse_regs);
	return mouse_regs.x.ax;
}

int16_t mouse_reset(void)
{
	if (!mouse_driver_present())
		return 0;
	return mouse_call(0, 0) != 0;
}

void mouse_show(void)
{
	mouse_call(1, 0);
}

void mouse_hide(void)
{
	mouse_call(2, 0);
}

// Packed as column * 256 + row, both from 1; the driver counts 8 units a
// cell in text mode.
static int16_t button_press(uint16_t button)
{
	mouse_call(5, button);
	if (mouse_regs.x.bx == 0)
		return 0;
	return (mouse_regs.x.cx / 8 + 1) * 256 + (mouse_regs.x.dx / 8 + 1);
}

int16_t mouse_left_press(void)
{
	return button_press(0);
}

int16_t mouse_right_press(void)
{
	return button_press(1);
}
