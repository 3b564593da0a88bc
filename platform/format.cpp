// printf-style formatting into a bounded buffer, shared by both sides of
// platform/.  On the target long is 32 bits, so "l" always means int32_t,
// on the host too.
#include "libc.h"

struct conversion {
	int left;
	char pad;
	int width;
	int precision;
};

struct out {
	char *buf;
	size_t size;
	size_t len;
};

static void put(out *o, char c)
{
	if (o->len + 1 < o->size)
		o->buf[o->len] = c;
	o->len++;
}

static void put_padded(out *o, const conversion *sp, const char *text, size_t n)
{
	size_t fill = sp->width > (int)n ? sp->width - n : 0;
	if (!sp->left) {
		// zeros go after the sign
		if (sp->pad == '0' && n && *text == '-') {
			put(o, *text++);
			n--;
		}
		while (fill--)
			put(o, sp->pad);
	}
	for (size_t i = 0; i < n; i++)
		put(o, text[i]);
	if (sp->left)
		while (fill--)
			put(o, ' ');
}

static size_t number_text(char *digits, uint32_t v, int negative, unsigned base, int upper)
{
	const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
	char tmp[12];
	size_t n = 0, len = 0;
	do {
		tmp[n++] = set[v % base];
		v /= base;
	} while (v);
	if (negative)
		digits[len++] = '-';
	while (n)
		digits[len++] = tmp[--n];
	return len;
}

static const char *read_conversion(const char *f, conversion *sp, va_list *ap)
{
	sp->left = 0;
	sp->pad = ' ';
	sp->width = 0;
	sp->precision = -1;
	for (;; f++) {
		if (*f == '-')
			sp->left = 1;
		else if (*f == '0')
			sp->pad = '0';
		else if (*f != ' ' && *f != '+')
			break;
	}
	if (*f == '*') {
		sp->width = va_arg(*ap, int);
		f++;
	}
	while (*f >= '0' && *f <= '9')
		sp->width = sp->width * 10 + *f++ - '0';
	if (*f == '.') {
		sp->precision = 0;
		f++;
		while (*f >= '0' && *f <= '9')
			sp->precision = sp->precision * 10 + *f++ - '0';
	}
	while (*f == 'l' || *f == 'h')
		f++;
	return f;
}

static void convert(out *o, char conv, conversion *sp, va_list *ap)
{
	char digits[12];
	if (conv == 'c') {
		digits[0] = (char)va_arg(*ap, int);
		put_padded(o, sp, digits, 1);
	} else if (conv == 's') {
		const char *s = va_arg(*ap, const char *);
		if (!s)
			s = "(null)";
		size_t n = strlen(s);
		if (sp->precision >= 0 && (size_t)sp->precision < n)
			n = sp->precision;
		sp->pad = ' ';
		put_padded(o, sp, s, n);
	} else if (conv == 'd' || conv == 'i') {
		int32_t v = va_arg(*ap, int32_t);
		uint32_t mag = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
		put_padded(o, sp, digits, number_text(digits, mag, v < 0, 10, 0));
	} else if (conv == 'u' || conv == 'x' || conv == 'X') {
		uint32_t v = va_arg(*ap, uint32_t);
		unsigned base = conv == 'u' ? 10 : 16;
		put_padded(o, sp, digits, number_text(digits, v, 0, base, conv == 'X'));
	} else {
		put(o, conv);
	}
}

int vsnprintf(char *buf, size_t size, const char *fmt, va_list ap)
{
	out o = { buf, size, 0 };
	va_list args;
	va_copy(args, ap);
	for (const char *f = fmt; *f; f++) {
		if (*f != '%') {
			put(&o, *f);
			continue;
		}
		conversion sp;
		f = read_conversion(f + 1, &sp, &args);
		if (!*f)
			break;
		convert(&o, *f, &sp, &args);
	}
	va_end(args);
	if (size)
		buf[o.len < size ? o.len : size - 1] = 0;
	return (int)o.len;
}

int sprintf(char *buf, const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	int n = vsnprintf(buf, 0x7fff, fmt, ap);
	va_end(ap);
	return n;
}

int printf(const char *fmt, ...)
{
	char text[256];
	va_list ap;
	va_start(ap, fmt);
	int n = vsnprintf(text, sizeof text, fmt, ap);
	va_end(ap);
	if (n > (int)sizeof text - 1)
		n = sizeof text - 1;
	write_stdout(text, n);
	return n;
}
