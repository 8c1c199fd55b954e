// Moving through the menus, and running the commands of their elements. Keys are in lower case.
// A `trigger` is the token that is being interpreted, and is null while a path is walked again.

#pragma once

#include "translator/engine/context.h"
#include "translator/engine/tokenizer.h"

namespace qx::translator {

// Makes `menu` the current one, with its first element highlighted.
void XlEnterMenu(TranslationContext& ctx, Menu& menu);

// What the menu key does: enters the top menu, if the model has one.
void EnterMainMenu(TranslationContext& ctx);

// Goes back to the element through which the current menu was entered. Gives false at the top.
bool XlLeaveMenu(TranslationContext& ctx);

// Highlights the element that answers `key`, and makes its commands pending. An element that
// answers through its SetKeys is run at once, and the key goes on to where that leads.
bool XlSelectElement(TranslationContext& ctx, char key, const MacroToken* trigger);

// Runs the pending command. With none, the menu command is complete and is produced.
void XlRunCommand(TranslationContext& ctx, const MacroToken* trigger);

// Closes the current buffer, and runs the command after its prompt.
void FinishPrompt(TranslationContext& ctx, const MacroToken* trigger);

// Gives the pending separator prompt its Enter, and finishes it.
void AnswerSeparator(TranslationContext& ctx, const MacroToken* trigger);

// Presses a key: leaves a box that the key is not meant for, selects the key's element, adds the
// key to the path and runs the element. Gives false if no element answers.
bool XlBoxKey(TranslationContext& ctx, char key, const MacroToken& trigger);

// Presses the hot key of the highlighted element.
void PressHighlighted(TranslationContext& ctx, const MacroToken& trigger);

}  // namespace qx::translator
