#include "paradox/engine/recovery.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "paradox/engine/index_entry.h"
#include "paradox/engine/index_search.h"

namespace qx::paradox {
namespace {

// How many blocks the file reaches into, a last one that it holds only in part included.
PxResult<uint32_t> BlocksInFile(BlockFile& file) {
  const BlockLayout& layout = file.layout();
  PX_TRY_ASSIGN(const uint64_t size, FileSize(file.store().file()));
  if (size <= static_cast<uint64_t>(layout.header_size)) return 0U;
  const uint64_t blocks = (size - layout.header_size + layout.block_size - 1) / layout.block_size;
  return static_cast<uint32_t>(std::min<uint64_t>(blocks, UINT32_MAX));
}

// A data block of the chain as the file holds it.
struct ChainBlock {
  BlockNumber number = 0;
  int count = 0;
  Bytes first_record;  // Empty if the block is.
};

struct LinkRepair {
  BlockNumber block = 0;
  std::optional<BlockNumber> previous;
  bool ends_chain = false;
};

struct Survey {
  std::vector<ChainBlock> chain;
  std::vector<LinkRepair> repairs;
  std::vector<BlockNumber> unreached;  // Neither in the chain nor free: they go on the free list.
  ChainState state;
  uint32_t blocks_in_file = 0;
};

// Marks the blocks of the free list in `taken`, which holds those of the chain. False if it leads
// elsewhere than through empty blocks that nothing else takes.
PxResult<bool> TakeFreeList(BlockFile& file, BlockNumber head, BlockNumber highest,
                            uint32_t blocks_in_file, std::vector<bool>& taken) {
  for (BlockNumber number = head; number != 0;) {
    if (number > highest || number > blocks_in_file || taken[number]) return false;
    taken[number] = true;
    PxResult<BlockHead> block = file.store().PxReadBlockHead(number);
    if (!block.ok()) {
      if (block.code() == file.damage()) return false;
      return block.code();
    }
    if (block->count != 0) return false;
    number = block->next;
  }
  return true;
}

// Follows the chain forward from the first block. A block that a new link reaches but that never
// got its contents (empty, or without a link back) ends the chain before it; a link back that lags
// is noted for repair.
PxResult<Survey> SurveyChain(PxTableHandle& table, bool with_records) {
  BlockFile& file = table.blocks;
  const BlockLayout& layout = file.layout();
  const ChainState& header = file.state();
  Survey survey;
  PX_TRY_ASSIGN(survey.blocks_in_file, BlocksInFile(file));
  ChainState& state = survey.state;
  state = header;
  state.unfinished = false;

  const BlockNumber first = header.first;
  if (survey.blocks_in_file < first) {
    // A new table: a header and no block yet.
    if (first != 1) return PXE_CORRUPT;
    survey.chain.push_back({.number = first});
  } else {
    std::vector<bool> seen(std::max<size_t>(survey.blocks_in_file, header.highest) + 1);
    Bytes bytes(layout.block_size);
    BlockNumber previous = 0;
    for (BlockNumber number = first; number != 0;) {
      if (number > survey.blocks_in_file || seen[number]) return PXE_CORRUPT;
      seen[number] = true;
      BlockHead head;
      if (with_records) {
        PX_TRY(file.store().PxReadBlock(number, bytes));
        head = BlockView(number, bytes, layout.item_size).head();
      } else {
        PX_TRY_ASSIGN(head, file.store().PxReadBlockHead(number));
      }
      const BlockView block(number, bytes, layout.item_size);
      // A block with records and a link on that does not link back, or an empty one that a block
      // with records links back to, was never a block that a new link reached too early: that is
      // damage, and cutting the chain there would lose the rows behind it.
      if (previous != 0 && head.next != 0 && head.next <= survey.blocks_in_file) {
        if (head.count > 0 && head.previous == 0) return PXE_CORRUPT;
        if (head.count == 0) {
          PX_TRY_ASSIGN(const BlockHead behind, file.store().PxReadBlockHead(head.next));
          if (behind.count > 0 && behind.previous == number) return PXE_CORRUPT;
        }
      }
      if (previous != 0 && (head.count == 0 || head.previous == 0)) {
        survey.repairs.push_back({.block = previous, .ends_chain = true});
        break;
      }
      if (previous == 0 && head.count == 0 && head.next != 0) return PXE_CORRUPT;
      if (head.previous != previous) {
        survey.repairs.push_back({.block = number, .previous = previous});
      }
      ChainBlock& surveyed = survey.chain.emplace_back(ChainBlock{number, head.count, {}});
      if (with_records && head.count > 0) {
        const ByteView record = block.item(0);
        surveyed.first_record.assign(record.begin(), record.end());
      }
      previous = number;
      number = head.next;
    }
    for (const ChainBlock& block : survey.chain) {
      state.highest = std::max(state.highest, block.number);
    }
    std::vector<bool> taken(state.highest + 1);
    for (const ChainBlock& block : survey.chain) taken[block.number] = true;
    const std::vector<bool> in_chain = taken;
    PX_TRY_ASSIGN(const bool free_list_sound, TakeFreeList(file, header.free_list, state.highest,
                                                           survey.blocks_in_file, taken));
    if (!free_list_sound) {
      state.free_list = 0;
      taken = in_chain;
    }
    const size_t held = std::min<size_t>(taken.size(), size_t{survey.blocks_in_file} + 1);
    for (BlockNumber number = 1; number < held; ++number) {
      if (!taken[number]) survey.unreached.push_back(number);
    }
  }

  state.item_count = 0;
  for (const ChainBlock& block : survey.chain) state.item_count += block.count;
  state.blocks_in_use = static_cast<BlockNumber>(survey.chain.size());
  state.last = survey.chain.back().number;
  return survey;
}

bool SameChainState(const ChainState& a, const ChainState& b) {
  return !b.unfinished && a.item_count == b.item_count && a.blocks_in_use == b.blocks_in_use &&
         a.highest == b.highest && a.first == b.first && a.last == b.last &&
         a.free_list == b.free_list;
}

// Cuts off blocks beyond the highest, which nothing reaches, so that the file does not look cut
// short at the next open.
PxResultCode CutBlocksBeyond(BlockFile& file, uint32_t blocks_in_file, BlockNumber highest) {
  if (blocks_in_file <= highest) return PXE_OK;
  return CodeOf(file.store().file().Truncate(file.layout().OffsetOf(highest + 1)));
}

PxResultCode RepairChain(PxTableHandle& table, const Survey& survey) {
  BlockFile& file = table.blocks;
  Bytes bytes(file.layout().block_size);
  for (const LinkRepair& repair : survey.repairs) {
    PX_TRY(file.store().PxReadBlock(repair.block, bytes));
    Block block(repair.block, bytes, file.layout().item_size);
    if (repair.previous) block.set_previous(*repair.previous);
    if (repair.ends_chain) block.set_next(0);
    PX_TRY(file.store().PxWriteBlock(repair.block, bytes));
  }
  ChainState state = survey.state;
  for (const BlockNumber number : survey.unreached) {
    Block block(number, bytes, file.layout().item_size);
    block.Clear();
    block.set_next(state.free_list);
    PX_TRY(file.store().PxWriteBlock(number, bytes));
    state.free_list = number;
  }
  if (!survey.repairs.empty() || !survey.unreached.empty()) {
    PX_TRY(PxCommitFile(file.store().file()));
  }
  PX_TRY(CutBlocksBeyond(file, survey.blocks_in_file, state.highest));
  file.Adopt(state, /*to_be_written=*/true);
  PX_TRY(file.WriteChanges());
  return file.Commit();
}

// ---- The index ---------------------------------------------------------------------------------

// What an index entry must say of the block below it.
struct Summary {
  ByteView first_key;
  int64_t records = 0;
};

class IndexCheck {
 public:
  IndexCheck(PxIndexHandle& index, const std::vector<ChainBlock>& chain)
      : index_(index), chain_(chain), key_length_(KeyLength(*index.table)) {}

  // Whether the index agrees with the chain in every entry and every link.
  PxResult<bool> Agrees() {
    BlockFile& file = index_.blocks;
    const ChainState& state = file.state();
    PX_TRY_ASSIGN(blocks_in_file_, BlocksInFile(file));
    if (blocks_in_file_ > state.highest) return false;
    const bool table_empty = chain_.size() == 1 && chain_[0].count == 0;
    const size_t entries = table_empty ? 0 : chain_.size();
    if (std::cmp_not_equal(state.item_count, entries)) return false;
    if (entries == 0) return true;

    seen_.assign(state.highest + 1, false);
    PX_TRY_ASSIGN(const std::optional<Summary> root, Visit(state.root, 0));
    if (!root || root->records != index_.table->record_count() || next_ != chain_.size()) {
      return false;
    }
    return LinksAgree();
  }

 private:
  PxResult<std::optional<Summary>> Visit(BlockNumber number, int level) {
    constexpr std::optional<Summary> kDisagrees;
    BlockFile& file = index_.blocks;
    if (number == 0 || number > file.state().highest || seen_[number]) return kDisagrees;
    seen_[number] = true;
    ++tree_blocks_;
    Bytes& bytes = buffers_.emplace_back(file.layout().block_size);
    const PxResultCode read = file.store().PxReadBlock(number, bytes);
    if (read == PXE_BAD_INDEX) return kDisagrees;
    PX_TRY(read);
    const BlockView block(number, bytes, file.layout().item_size);
    if (block.count() == 0) return kDisagrees;

    const bool lowest = level + 1 == file.state().levels;
    int64_t total = 0;
    for (int i = 0; i < block.count(); ++i) {
      const ByteView entry = block.item(i);
      const ByteView key = entry.first(key_length_);
      Summary below;
      if (lowest) {
        if (next_ == chain_.size()) return kDisagrees;
        const ChainBlock& data = chain_[next_++];
        if (ChildOf(entry) != data.number || data.count == 0) return kDisagrees;
        below = {data.first_record.empty() ? key : ByteView(data.first_record).first(key_length_),
                 data.count};
      } else {
        PX_TRY_ASSIGN(const std::optional<Summary> child, Visit(ChildOf(entry), level + 1));
        if (!child) return kDisagrees;
        below = *child;
      }
      if (RecordsBelow(entry) != below.records || !std::ranges::equal(key, below.first_key)) {
        return kDisagrees;
      }
      total += below.records;
    }
    return std::optional(Summary{block.item(0).first(key_length_), total});
  }

  // Every block of the tree is in the chain of index blocks, linked both ways, and the free list
  // holds only blocks outside it.
  PxResult<bool> LinksAgree() {
    BlockFile& file = index_.blocks;
    const ChainState& state = file.state();
    std::vector<bool> linked(seen_.size());
    int count = 0;
    BlockNumber previous = 0;
    for (BlockNumber number = state.first; number != 0;) {
      if (number > state.highest || linked[number] || !seen_[number]) return false;
      linked[number] = true;
      ++count;
      PxResult<BlockHead> block = file.store().PxReadBlockHead(number);
      if (!block.ok()) return block.code() == PXE_BAD_INDEX ? PxResult<bool>(false) : block.code();
      if (block->previous != previous) return false;
      previous = number;
      number = block->next;
    }
    if (count != tree_blocks_ || previous != state.last || count != state.blocks_in_use) {
      return false;
    }
    return TakeFreeList(file, state.free_list, state.highest, blocks_in_file_, linked);
  }

  PxIndexHandle& index_;
  const std::vector<ChainBlock>& chain_;
  size_t key_length_;
  uint32_t blocks_in_file_ = 0;
  std::vector<bool> seen_;
  std::vector<Bytes> buffers_;
  size_t next_ = 0;
  int tree_blocks_ = 0;
};

// Builds the index afresh from the chain: full blocks from 1 on, level by level up to the root,
// all linked in that order. It first marks the index as without entries, so that an index that is
// only half rebuilt disagrees with its table.
PxResultCode RebuildIndex(PxIndexHandle& index, const std::vector<ChainBlock>& chain) {
  BlockFile& file = index.blocks;
  const BlockLayout& layout = file.layout();
  const size_t key_length = KeyLength(*index.table);
  ChainState state = file.state();

  ChainState unusable = state;
  unusable.item_count = 0;
  file.Adopt(unusable, /*to_be_written=*/true);
  PX_TRY(file.WriteChanges());
  PX_TRY(file.Commit());

  struct Entry {
    Bytes key;
    BlockNumber child = 0;
    uint32_t records = 0;
  };
  std::vector<Entry> level;
  for (const ChainBlock& block : chain) {
    if (block.count == 0) continue;
    level.push_back({Bytes(block.first_record.begin(), block.first_record.begin() + key_length),
                     block.number, static_cast<uint32_t>(block.count)});
  }
  const auto entry_count = static_cast<int32_t>(level.size());

  std::vector<Bytes> blocks;
  const size_t per_block = layout.items_per_block();
  int levels = 0;
  do {
    std::vector<Entry> above;
    for (size_t start = 0; start < std::max<size_t>(level.size(), 1); start += per_block) {
      const size_t end = std::min(level.size(), start + per_block);
      Bytes& bytes = blocks.emplace_back(layout.block_size);
      const auto number = static_cast<BlockNumber>(blocks.size());
      Block block(number, bytes, layout.item_size);
      block.set_count(static_cast<int>(end - start));
      uint32_t total = 0;
      for (size_t i = start; i < end; ++i) {
        Bytes first(key_length + kEntryWordsSize);
        std::ranges::copy(level[i].key, first.begin());
        PxSetIndexEntry(block.mutable_item(static_cast<int>(i - start)),
                        {first, level[i].child, level[i].records});
        total += level[i].records;
      }
      if (end > start) above.push_back({level[start].key, number, total});
    }
    level = std::move(above);
    ++levels;
  } while (level.size() > 1);

  const auto block_count = static_cast<BlockNumber>(blocks.size());
  for (BlockNumber number = 1; number <= block_count; ++number) {
    Block block(number, blocks[number - 1], layout.item_size);
    block.set_previous(number - 1);
    block.set_next(number == block_count ? 0 : number + 1);
    PX_TRY(file.store().PxWriteBlock(number, blocks[number - 1]));
  }
  PX_TRY(PxCommitFile(file.store().file()));
  PX_TRY_ASSIGN(const uint32_t blocks_in_file, BlocksInFile(file));
  PX_TRY(CutBlocksBeyond(file, blocks_in_file, block_count));

  state = {.item_count = entry_count,
           .blocks_in_use = block_count,
           .highest = block_count,
           .first = 1,
           .last = block_count,
           .free_list = 0,
           .root = block_count,
           .levels = levels};
  file.Adopt(state, /*to_be_written=*/true);
  PX_TRY(file.WriteChanges());
  return file.Commit();
}

PxResult<bool> IndexLooksInterrupted(PxIndexHandle& index) {
  const PxTableHandle& table = *index.table;
  BlockFile& file = index.blocks;
  if (file.state().unfinished) return true;
  PX_TRY_ASSIGN(const uint32_t blocks_in_file, BlocksInFile(file));
  if (blocks_in_file > file.state().highest) return true;
  const int32_t entries = table.record_count() == 0 ? 0 : table.blocks.state().blocks_in_use;
  if (file.state().item_count != entries) return true;
  if (entries == 0) return false;
  PxResult<BlockView> root = file.Read(file.state().root);
  if (!root.ok()) return root.code() == PXE_BAD_INDEX ? PxResult<bool>(true) : root.code();
  return PxBlockRecordTotal(*root) != table.record_count();
}

}  // namespace

PxResult<bool> LooksInterrupted(PxTableHandle& table) {
  BlockFile& file = table.blocks;
  const ChainState& state = file.state();
  if (state.unfinished) return true;
  PX_TRY_ASSIGN(const uint32_t blocks_in_file, BlocksInFile(file));
  if (blocks_in_file > state.highest) return true;
  if (blocks_in_file != 0) {
    for (const BlockNumber number : {state.last, state.free_list}) {
      if (number == 0) continue;
      PxResult<BlockHead> block = file.store().PxReadBlockHead(number);
      // A block that cannot be read is left to the operation that needs it.
      if (!block.ok()) {
        if (block.code() == file.damage() || number > blocks_in_file) return true;
        continue;
      }
      const bool as_expected = number == state.last ? block->next == 0 : block->count == 0;
      if (!as_expected) return true;
    }
  } else if (state.item_count != 0) {
    return true;
  }
  return table.index != nullptr ? IndexLooksInterrupted(*table.index) : false;
}

PxResult<bool> Recover(PxTableHandle& table) {
  const bool may_write = !table.read_only;
  // The heads tell all that a stopped change leaves; the records are read only to build an index.
  PX_TRY_ASSIGN(Survey survey, SurveyChain(table, /*with_records=*/false));
  const bool table_changed = !survey.repairs.empty() || !survey.unreached.empty() ||
                             !SameChainState(survey.state, table.blocks.state()) ||
                             survey.blocks_in_file > survey.state.highest;
  if (table_changed) {
    table.current = {};
    if (may_write) {
      PX_TRY(RepairChain(table, survey));
    } else {
      for (const LinkRepair& repair : survey.repairs) {
        table.blocks.store().SetLinks(repair.block, repair.previous, repair.ends_chain);
      }
      table.blocks.Adopt(survey.state, /*to_be_written=*/false);
    }
  }
  if (table.index == nullptr) return table_changed;

  PxIndexHandle& index = *table.index;
  PX_TRY_ASSIGN(const bool agrees, IndexCheck(index, survey.chain).Agrees());
  if (agrees && index.blocks.state().unfinished && may_write) {
    ChainState finished = index.blocks.state();
    finished.unfinished = false;
    index.blocks.Adopt(finished, /*to_be_written=*/true);
    PX_TRY(index.blocks.WriteChanges());
    PX_TRY(index.blocks.Commit());
  }
  if (agrees) return table_changed;
  index.cursor.state = KeyedCursor::State::kNotPositioned;
  if (!may_write) {
    index.unusable = true;
    return true;
  }
  PX_TRY_ASSIGN(const Survey with_records, SurveyChain(table, /*with_records=*/true));
  PX_TRY(RebuildIndex(index, with_records.chain));
  return true;
}

PxResultCode RecoverIfInterrupted(PxTableHandle& table) {
  PX_TRY_ASSIGN(const bool interrupted, LooksInterrupted(table));
  return interrupted ? Recover(table).code() : PXE_OK;
}

}  // namespace qx::paradox
