/*
 * Carries a change in one data block up through the index, so that each entry on the path again
 * gives the first key, the block number and the record count of its child. The work follows the
 * path recorded by the search, from the lowest level to the root. An insertion may add an entry at
 * each level and finally a new root; a removal may empty blocks upwards and take away roots that
 * have become needless. The path describes the tree before the change, so it must be used up
 * before the tree is searched afresh. All changes go through the caller's edit, and it is the
 * caller who keeps it.
 */
#include "paradox/engine/index_update.h"

#include <optional>
#include <span>

#include "paradox/engine/index_entry.h"

namespace qx::paradox {
namespace {

using Steps = std::span<const PathStep>;

// The block must hold at least one record, because its first one supplies the key.
Subtree OfDataBlock(const BlockView& block) {
  return {block.item(0), block.number(), static_cast<uint32_t>(block.count())};
}

Subtree OfIndexBlock(const BlockView& block) {
  return {block.item(0), block.number(), static_cast<uint32_t>(PxBlockRecordTotal(block))};
}

PxResult<ChainEdit::Insertion> InsertEntry(ChainEdit& edit, Block& block, int index,
                                           const Subtree& subtree) {
  Bytes entry(edit.file().layout().item_size);
  PxSetIndexEntry(entry, subtree);
  // An entry that goes behind all others asks for a new block on overflow, rather than a split
  // that would divide the entries already there.
  const bool at_end = index == block.count();
  return edit.Insert(block, index, entry,
                     at_end ? ChainEdit::Overflow::kNewBlock : ChainEdit::Overflow::kSplit);
}

// The block of a step, which must still have the step's entry.
PxResult<Block> EditStep(ChainEdit& edit, const PathStep& step) {
  PX_TRY_ASSIGN(const Block block, edit.Edit(step.block));
  if (step.entry >= block.count()) return PXE_BAD_INDEX;
  return block;
}

// Called when the old root itself has overflowed. The new root gets exactly two entries, for the
// old root and its sibling, and all paths become one step longer.
PxResultCode AddRootAbove(ChainEdit& edit, const Subtree& old_root, const Subtree& sibling) {
  if (edit.state().levels == kMaxIndexLevels) return PXE_BAD_INDEX;
  PX_TRY_ASSIGN(Block sibling_block, edit.Edit(sibling.block));
  PX_TRY_ASSIGN(Block root, edit.AddBlockBehind(sibling_block));
  root.set_count(2);
  PxSetIndexEntry(root.mutable_item(0), old_root);
  PxSetIndexEntry(root.mutable_item(1), sibling);
  edit.state().root = root.number();
  ++edit.state().levels;
  return PXE_OK;
}

// Rewrites the entries of the path from the bottom up. `changed` is the child of its last step, and
// `added` a new sibling behind that child.
PxResultCode PxUpdateIndexPath(ChainEdit& edit, Steps steps, Subtree changed,
                               std::optional<Subtree> added = std::nullopt) {
  // Say a data block of 5 records splits into 3 and 3 on an insertion: its entry goes from 5 to 3,
  // a second entry with 3 is put behind it, and the entry one level up grows by 1.
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    PX_TRY_ASSIGN(Block block, EditStep(edit, *step));
    PxSetIndexEntry(block.mutable_item(step->entry), changed);
    if (added) {
      PX_TRY_ASSIGN(const auto insertion, InsertEntry(edit, block, step->entry + 1, *added));
      // If the index block overflowed too, its new sibling becomes the entry to add one level up;
      // otherwise only the existing entries are rewritten from here on.
      added = insertion.added ? std::optional(OfIndexBlock(*insertion.added)) : std::nullopt;
    }
    // Summed only after the insertion, which may have moved entries of this block to the new one.
    changed = OfIndexBlock(block);
  }
  return added ? AddRootAbove(edit, changed, *added) : PXE_OK;
}

// Gives an index without entries its first, still blank, and answers the way to it.
PxResult<PathStep> StartTree(ChainEdit& edit) {
  // The blank entry is filled in by PxUpdateIndexPath, which treats the returned step like any
  // other.
  ChainState& state = edit.state();
  PX_TRY_ASSIGN(Block root, edit.EditAsNew(state.root));
  root.set_count(1);
  state.item_count = 1;
  state.blocks_in_use = 1;
  state.first = state.root;
  state.last = state.root;
  return PathStep{.block = state.root, .entry = 0};
}

// A root with one entry only lengthens the way, so its child takes its place. With levels 3 and
// entry counts 1, 1, 4 from the top, two roots go and one level is left. At level 1 the child is a
// data block, so there a single entry is right.
PxResultCode DropSingleEntryRoots(ChainEdit& edit) {
  ChainState& state = edit.state();
  while (true) {
    PX_TRY_ASSIGN(Block root, edit.Edit(state.root));
    if (root.count() == 0) return PXE_BAD_INDEX;
    if (root.count() > 1 || state.levels == 1) return PXE_OK;
    state.root = ChildOf(root.item(0));
    --state.levels;
    PX_TRY(edit.PxFreeBlock(root));
  }
}

// The first block of the chain keeps its number, so when it has lost its place in the tree it takes
// over from the block that is now the leftmost.
PxResultCode RefillFirstIndexBlock(ChainEdit& edit, Block& first) {
  // Searches the tree as it is now, so the removal and the dropping of roots must be complete.
  PX_TRY_ASSIGN(const IndexPath path, PathToFirstBlock(edit.file()));
  const Steps steps = path.steps();
  PX_TRY_ASSIGN(Block leftmost, edit.Edit(steps.back().block));
  first.CopyContentsFrom(leftmost);
  PX_TRY(edit.PxFreeBlock(leftmost));
  // With a single step the leftmost block was the root. Otherwise its parent's first entry is
  // redirected; key and count there stay true, since the contents are the same.
  if (steps.size() == 1) {
    edit.state().root = first.number();
    return PXE_OK;
  }
  PX_TRY_ASSIGN(Block parent, EditStep(edit, steps[steps.size() - 2]));
  SetChild(parent.mutable_item(0), first.number());
  return PXE_OK;
}

// Removes the entry at the end of the path, and with it every block that this empties.
PxResultCode PxRemoveIndexEntry(ChainEdit& edit, Steps steps) {
  ChainState& state = edit.state();
  // Counts the entries of the lowest level, one for each data block, and so drops by one however
  // many index blocks are emptied.
  --state.item_count;
  std::optional<Block> emptied_first;
  // Goes up only as long as blocks become empty. If a block loses its sole entry, the next round
  // removes the entry that pointed to it from its parent; the first block that still has entries
  // ends the climb.
  for (size_t level = steps.size(); level-- > 0;) {
    PX_TRY_ASSIGN(Block block, EditStep(edit, steps[level]));
    block.Remove(steps[level].entry);
    if (block.count() > 0) {
      if (state.item_count == 0) return PXE_BAD_INDEX;
      // The steps above this level get their new keys and counts. At the root there are none, and
      // the call changes nothing.
      PX_TRY(PxUpdateIndexPath(edit, steps.first(level), OfIndexBlock(block)));
      PX_TRY(DropSingleEntryRoots(edit));
      return emptied_first ? RefillFirstIndexBlock(edit, *emptied_first) : PXE_OK;
    }
    if (block.number() == state.root) break;
    if (block.number() == state.first) {
      // Set aside rather than freed, because it must stay first in the chain and is refilled once
      // the tree has its final shape.
      emptied_first = block;
    } else {
      PX_TRY(edit.PxFreeBlock(block));
    }
  }

  // The empty root stays, as the only block.
  if (state.item_count != 0) return PXE_BAD_INDEX;
  state.levels = 1;
  // With no entries left there is nothing to refill the first block from, so it is freed after
  // all.
  return emptied_first ? edit.PxFreeBlock(*emptied_first) : PXE_OK;
}

// When the first data block is emptied, the records of another block move into it. If block 1 is
// emptied and takes over from block 4, the leftmost entry still says 4 and is changed to 1.
PxResultCode RenumberFirstDataBlock(ChainEdit& edit, BlockNumber from, BlockNumber to) {
  PX_TRY_ASSIGN(const IndexPath path, PathToFirstBlock(edit.file()));
  if (path.data_block != from) return PXE_BAD_INDEX;
  PX_TRY_ASSIGN(Block leftmost, EditStep(edit, path.steps().back()));
  SetChild(leftmost.mutable_item(0), to);
  return PXE_OK;
}

}  // namespace

PxResultCode IndexInsertedRecord(ChainEdit& edit, const IndexPath& path,
                                 const InsertedRecord& inserted) {
  Steps steps = path.steps();
  // Declared out here because `steps` may refer to it until the function ends.
  PathStep into_new_root;
  if (steps.empty()) {
    PX_TRY_ASSIGN(into_new_root, StartTree(edit));
    steps = Steps(&into_new_root, 1);
  }
  std::optional<Subtree> added;
  if (inserted.added) {
    added = OfDataBlock(*inserted.added);
    ++edit.state().item_count;
  }
  return PxUpdateIndexPath(edit, steps, OfDataBlock(inserted.block), added);
}

PxResultCode IndexRemovedRecord(ChainEdit& edit, const IndexPath& path,
                                const RemovedRecord& removed) {
  // While records remain, no entry goes away; the path only needs new counts, and a new key if the
  // first record was the one removed.
  if (removed.remaining) {
    return PxUpdateIndexPath(edit, path.steps(), OfDataBlock(*removed.remaining));
  }
  // The emptied block's entry must go first, so that the entry of the block that moved is the
  // leftmost when it is renumbered.
  PX_TRY(PxRemoveIndexEntry(edit, path.steps()));
  if (removed.moved_to_first == 0) return PXE_OK;
  return RenumberFirstDataBlock(edit, removed.moved_to_first, path.data_block);
}

}  // namespace qx::paradox
