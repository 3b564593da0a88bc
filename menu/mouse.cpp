// The mouse driver through INT 33h.
#include "libc.h"
#include "platform/services.h"
#include "menu/menu.h"

int16_t mouse_present;

static uint16_t mouse_call(uint16_t ax, uint16_t bx, REGS *r)
{
	r->x.ax = ax;
	r->x.bx = bx;
	r->x.cx = 0;
	r->x.dx = 0;
	int86(0x33, r, r);
	return r->x.ax;
}

int16_t mouse_reset(void)
{
	if (!mouse_driver_present())
		return 0;
	REGS r;
	return mouse_call(0, 0, &r) != 0;
}

void mouse_show(void)
{
	REGS r;
	mouse_call(1, 0, &r);
}

void mouse_hide(void)
{
	REGS r;
	mouse_call(2, 0, &r);
}

// Packed as column * 256 + row, both from 1; the driver counts 8 units a
// cell in text mode.
static int16_t button_press(uint16_t button)
{
	REGS r;
	mouse_call(5, button, &r);
	if (r.x.bx == 0)
		return 0;
	return (r.x.cx / 8 + 1) * 256 + (r.x.dx / 8 + 1);
}

int16_t mouse_left_press(void)
{
	return button_press(0);
}

int16_t mouse_right_press(void)
{
	return button_press(1);
}
