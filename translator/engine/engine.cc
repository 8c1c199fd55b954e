/*
 * Keeps the loaded models behind the engine's public face and passes each call on to the function
 * that does the work. The reporter is held by reference, so it must outlive the engine.
 */
#include "translator/engine/engine.h"

#include <optional>
#include <utility>

#include "translator/engine/context.h"
#include "translator/engine/macros.h"
#include "translator/model/dump.h"
#include "translator/model/mod_file.h"
#include "translator/model/parser.h"

namespace qx::translator {

struct Engine::State {
  Reporter& reporter;
  Model model;
};

Engine::Engine(Reporter& reporter) : state_(std::make_unique<State>(State{reporter})) {}

// Defined here because the unique_ptr can delete a State only where that type is complete.
Engine::~Engine() = default;

bool Engine::XlParseProductModel(std::string_view text) {
  // The qualifier is needed: inside the class the bare name would find this method instead of the
  // free function.
  return translator::XlParseProductModel(text, state_->model, state_->reporter);
}

bool Engine::XlParseTranslateModel(std::string_view text) {
  return translator::XlParseTranslateModel(text, state_->model, state_->reporter);
}

bool Engine::XlReadModFile(std::string_view bytes) {
  std::optional<Model> model = translator::XlReadModFile(bytes);
  // The bytes are read into a model of their own, so a failed read leaves the loaded one as it
  // was.
  if (!model) return false;
  state_->model = *std::move(model);
  return true;
}

std::string Engine::XlWriteModFile() const { return translator::XlWriteModFile(state_->model); }

void Engine::XlDumpModels() const { translator::XlDumpModels(state_->model, state_->reporter); }

void Engine::XlTranslateMacros(Worksheet& worksheet, const CancelCheck& cancelled) {
  // A fresh Translation for each call starts with empty buffers and cleared flags, and builds its
  // menu tree and keyword index from the model as it now stands.
  Translation translation{.model = state_->model,
                          .worksheet = worksheet,
                          .reporter = state_->reporter,
                          .cancelled = cancelled};
  translator::XlTranslateMacros(translation);
}

}  // namespace qx::translator
