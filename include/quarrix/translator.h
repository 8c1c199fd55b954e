/* What the macro translator, its loader and the programs that start them agree on. */

#pragma once

/* The window class that a running translator owns. */
#define TRANSLATOR_WINDOW_CLASS "XLLOAD"

/* The exit codes of xltool and xlload. Success is 1, against the custom of the shell; a translator
   that finds no display to open its windows on is not started either, and says so to the shell. */
enum { TRANSLATOR_NOT_STARTED = 0, TRANSLATOR_RAN = 1, TRANSLATOR_NO_DISPLAY = 2 };
