/* What the macro translator, its loader and the programs that start them agree on. */

#pragma once

/* The window class that a running translator owns. */
#define TRANSLATOR_WINDOW_CLASS "XLLOAD"

/* The exit codes of xltool and xlload. Success is 1, against the custom of the shell. */
enum { TRANSLATOR_NOT_STARTED = 0, TRANSLATOR_RAN = 1 };
