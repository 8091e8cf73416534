// The rows a dataset has read, kept in reading order so that moving back,
// bookmarks and cached edits use what was read instead of running the query
// again (which could bring other rows to the same places).
//
// Rows are packed into blocks (a type byte and the value's bytes per
// column), so a kept row costs about what its values take. Past a memory
// bound the oldest blocks move to a temporary file, unlinked at once, and
// come back block by block when a row in them is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Variant.h"

namespace korva::db {

class TRowStore {
public:
  static constexpr std::size_t kDefaultMemoryBound = 64u << 20;
  static constexpr std::size_t kMaxBlockSize = 256u << 10;

  // Blocks are a quarter of the bound, at most kMaxBlockSize.
  explicit TRowStore(std::size_t memoryBound = kDefaultMemoryBound) { SetMemoryBound(memoryBound); }
  ~TRowStore();
  TRowStore(const TRowStore&) = delete;
  TRowStore& operator=(const TRowStore&) = delete;

  // Drops every row and the temporary file.
  void Clear();
  void SetMemoryBound(std::size_t bytes);
  std::int64_t Count() const { return static_cast<std::int64_t>(index_.size()); }
  // Raises EDatabaseError when the temporary file cannot be written; the
  // rows kept before stay readable.
  void Append(const std::vector<Variant>& row);
  // Row `index` (from 0) into `row`; EListError outside the rows kept.
  void Get(std::int64_t index, std::vector<Variant>& row) const;
  // One value of row `index`, the others skipped unread; Null past the row's end.
  Variant GetValue(std::int64_t index, int column) const;

  // Bytes of rows held in memory, and whether some went to the file.
  std::size_t MemoryBytes() const { return memoryBytes_; }
  bool Spilled() const { return file_ >= 0; }

private:
  struct Block {
    std::string bytes;        // empty once in the file
    std::int64_t fileOffset = -1;
    std::uint32_t size = 0;
  };
  void Seal();
  void SpillOldest();
  const std::string& BlockBytes(std::uint32_t block) const;

  std::size_t memoryBound_, blockSize_;
  std::vector<Block> blocks_;         // sealed blocks, oldest first
  std::string open_;                  // the block being filled
  std::vector<std::uint64_t> index_;  // per row: block number << 32 | offset
  std::size_t memoryBytes_ = 0;
  std::size_t firstInMemory_ = 0;     // blocks before it are in the file
  int file_ = -1;
  std::int64_t fileSize_ = 0;
  // The last block read back from the file.
  mutable std::uint32_t cachedBlock_ = UINT32_MAX;
  mutable std::string cache_;
};

}  // namespace korva::db
