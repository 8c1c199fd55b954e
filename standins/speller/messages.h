// What the external spelling program understands. Texts that a message refers to travel with it, in
// the order given here; what the program writes to a buffer comes back with the answer.

#pragma once

#include <cstdint>

inline constexpr char XSP_WINDOW_CLASS[] = "Tovspell";

enum XspMessage : uint16_t {
  XSP_VERIFY = 0x46F,          // A word. Gives 0 or more when it is right.
  XSP_COUNT = 0x470,           // Gives the number of suggestions for the word verified last.
  XSP_OPEN = 0x471,            // The main and the user LEX path; see XSP_FIRST_LANGUAGE.
  XSP_GET_SUGGESTION = 0x473,  // Writes the suggestion with the number in wParam.
  XSP_SKIP_ALL = 0x474,        // A word.
  XSP_OPENED = 0x475,
  XSP_QUIT = 0x476,            // Posted.
  XSP_REPLACE_ALL = 0x477,     // A word and its replacement. Gives 0 when it takes them.
  XSP_LOOKUP_REPLACE = 0x478,  // A word. Gives nonzero when it writes a replacement.
  XSP_HELLO = 0x479,           // Gives nonzero when ready.
  XSP_ADD_USER_WORD = 0x47A,   // A word.
  XSP_TERMINATE = 0x47B,
  XSP_GET_RANGE = 0x47E,  // Gives the checked part: start in the high word, length in the low.
};

// Where XSP_GET_RANGE's start lies in its answer.
inline constexpr int XSP_RANGE_START_SHIFT = 16;

// XSP_OPEN's wParam is this plus the language index.
inline constexpr uint16_t XSP_FIRST_LANGUAGE = 0x600;

inline constexpr int32_t XSP_OPEN_REFUSED = -1;
inline constexpr int32_t XSP_REPEATED = -19;
inline constexpr int32_t XSP_MISSPELLED = -500;

// The answers with which XSP_SKIP_ALL takes a word.
inline constexpr int32_t XSP_SKIP_ACCEPTED[] = {0, -2, -3};
