/*
 * Converts a model to the bytes of a compiled model file and back. Transfer names the fields of
 * each node in file order, and calls Field, Fields and List on whichever of ModWriter and
 * ModReader it is given. List calls Transfer again for each record, so nested nodes follow inside
 * their parent. A change of order or type in Transfer changes the file format for both directions
 * at once.
 */
#include "translator/model/mod_file.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bytes.h"

namespace qx::translator {
namespace {

// Marker bytes: one goes before each record of a list, MOD_END closes the list, and MOD_STRING or
// MOD_NO_STRING starts a text.
enum ModTag : uint8_t {
  MOD_NO_STRING = 0x00,
  MOD_ALIAS = 0xD0,
  MOD_XLATE = 0xD1,
  MOD_DEFINE = 0xD2,
  MOD_ARGUMENT = 0xD3,
  MOD_COMMAND = 0xD4,
  MOD_PROC = 0xD5,
  MOD_ELEMENT = 0xD6,
  MOD_MENU = 0xD7,
  MOD_STRING = 0xD8,
  MOD_END = 0xD9,
};

// The layout is stated once, for both directions: `file` is a ModWriter and the record const, or it
// is a ModReader that fills the record.
template <typename File, typename Record>
void Transfer(File& file, Record& record) {
  using Kind = std::remove_const_t<Record>;
  if constexpr (std::is_same_v<Kind, Model>) {
    // These texts have neither a count nor an end mark, so both directions rely on kKeywordCount
    // and on the row order.
    for (auto& text : record.keywords.texts) file.Field(text);
    file.List(MOD_DEFINE, record.defines);
    file.List(MOD_PROC, record.procs);
    file.List(MOD_MENU, record.menus);
    file.List(MOD_XLATE, record.xlates);
    file.List(MOD_ALIAS, record.aliases);
  } else if constexpr (std::is_same_v<Kind, DefineNode>) {
    file.Fields(record.name, record.value);
  } else if constexpr (std::is_same_v<Kind, ProcNode>) {
    file.Fields(record.name);
    file.List(MOD_COMMAND, record.commands);
  } else if constexpr (std::is_same_v<Kind, CommandNode>) {
    // Takes part in the layout only. When reading, the stored count lands in this local and is not
    // used, as the argument list ends at its MOD_END.
    auto argument_count = static_cast<int16_t>(record.arguments.size());
    file.Fields(record.code, argument_count);
    file.List(MOD_ARGUMENT, record.arguments);
  } else if constexpr (std::is_same_v<Kind, ArgumentNode>) {
    file.Fields(record.kind, record.number, record.text);
  } else if constexpr (std::is_same_v<Kind, MenuNode>) {
    file.Fields(record.name, record.default_value, record.current_value, record.kind,
                record.element_count);
    file.List(MOD_ELEMENT, record.elements);
  } else if constexpr (std::is_same_v<Kind, MenuElement>) {
    file.Fields(record.hot_key_text, record.set_keys, record.fallback);
    file.List(MOD_COMMAND, record.commands);
  } else if constexpr (std::is_same_v<Kind, XlateNode>) {
    file.Fields(record.pattern, record.pattern_length, record.map_to, record.emit, record.replace,
                record.term, record.err, record.when, record.mort);
  } else {
    // A new node type without a branch of its own stops the build here instead of being treated as
    // an alias.
    static_assert(std::is_same_v<Kind, AliasNode>);
    file.Fields(record.pattern, record.replacement);
  }
}

// Every enumeration in the file is a word.
template <typename T>
concept WordEnum = std::is_enum_v<T> && sizeof(T) == sizeof(int16_t);

class ModWriter {
 public:
  std::string bytes() const { return std::string(AsText(bytes_)); }

  // The comma fold runs from left to right, so the fields are laid out in the order of the
  // arguments.
  void Fields(const auto&... fields) { (Field(fields), ...); }

  template <typename Record>
  void List(ModTag tag, const std::vector<Record>& records) {
    for (const Record& record : records) {
      AppendLe<uint8_t>(bytes_, tag);
      Transfer(*this, record);
    }
    // Written for an empty list too, which is then this single byte.
    AppendLe<uint8_t>(bytes_, MOD_END);
  }

  void Field(int16_t word) { AppendLe<int16_t>(bytes_, word); }
  void Field(int32_t number) { AppendLe<int32_t>(bytes_, number); }
  void Field(WordEnum auto word) { Field(static_cast<int16_t>(word)); }

  // "ab" becomes the bytes D8 61 62 00.
  void Field(const std::string& text) {
    AppendLe<uint8_t>(bytes_, MOD_STRING);
    Append(bytes_, AsBytes(text));
    AppendLe<char>(bytes_, '\0');
  }

  // Keeps absent and empty apart: absent is the single byte 00, empty is D8 00.
  void Field(const ModelText& text) {
    if (text) {
      Field(*text);
    } else {
      AppendLe<uint8_t>(bytes_, MOD_NO_STRING);
    }
  }

 private:
  Bytes bytes_;
};

class ModReader {
 public:
  explicit ModReader(std::string_view bytes) : reader_(AsBytes(bytes)) {}

  // Bytes left over after the last list also make the file invalid.
  bool read_all() const { return lists_ok_ && reader_.ok() && reader_.remaining() == 0; }

  void Fields(auto&... fields) { (Field(fields), ...); }

  template <typename Record>
  void List(ModTag tag, std::vector<Record>& records) {
    while (lists_ok_) {
      const auto next = reader_.Le<uint8_t>();
      if (next == MOD_END) return;
      if (next == tag) {
        // The record is filled in place. Its nested lists grow only its own vectors, so the
        // reference stays valid meanwhile.
        Transfer(*this, records.emplace_back());
      } else {
        // Ends the enclosing lists as well, since they test the same flag, and any list after them
        // reads nothing.
        lists_ok_ = false;
      }
    }
  }

  void Field(int16_t& word) { word = reader_.Le<int16_t>(); }
  void Field(int32_t& number) { number = reader_.Le<int32_t>(); }

  template <WordEnum Enum>
  void Field(Enum& word) {
    word = static_cast<Enum>(reader_.Le<int16_t>());
  }

  void Field(ModelText& text) {
    // An absent text leaves the field untouched, which in a newly added record means it has no
    // value.
    if (reader_.Le<uint8_t>() != MOD_NO_STRING) text = reader_.TakeText();
  }

  // A text that cannot be absent reads as empty if it is.
  void Field(std::string& text) {
    ModelText stored;
    Field(stored);
    text = std::move(stored).value_or("");
  }

 private:
  ByteReader reader_;
  bool lists_ok_ = true;
};

}  // namespace

std::string XlWriteModFile(const Model& model) {
  ModWriter writer;
  Transfer(writer, model);
  return writer.bytes();
}

std::optional<Model> XlReadModFile(std::string_view bytes) {
  Model model;
  ModReader reader(bytes);
  Transfer(reader, model);
  // Damage is judged once, after the whole pass, so a partly filled model is dropped here and does
  // not reach the caller.
  if (!reader.read_all()) return std::nullopt;
  model.XlSetControlSequences();
  return model;
}

}  // namespace qx::translator
