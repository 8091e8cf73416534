// Packed rows in blocks, the oldest blocks moved to an unlinked temporary
// file past the memory bound.
#include "db/RowStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "rtl/Exceptions.h"

namespace korva::db {

namespace {

// The first byte of a packed value. Encode, DecodeValue and SkipValue must agree on what follows
// each tag; the booleans carry their value in the tag itself and have no payload.
enum Tag : std::uint8_t { tEmpty, tNull, tInteger, tFloat, tFalse, tTrue, tString, tDateTime, tBytes };

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes AC 02,
// and values below 128 take one byte.
void PutVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

void PutDouble(std::string& out, double d) {
  char b[sizeof d];
  std::memcpy(b, &d, sizeof d);
  out.append(b, sizeof d);
}

struct Reader {
  const std::string& bytes;
  std::size_t at;

  void Need(std::size_t n) const {
    if (at + n > bytes.size()) throw EDatabaseError("The rows read are damaged");
  }
  std::uint8_t Byte() {
    Need(1);
    return static_cast<std::uint8_t>(bytes[at++]);
  }
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    // Ten bytes cover 64 bits (shifts 0 to 63); a tenth byte that still announces another one is
    // refused.
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b = Byte();
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    throw EDatabaseError("The rows read are damaged");
  }
  double Double() {
    Need(sizeof(double));
    double d;
    std::memcpy(&d, bytes.data() + at, sizeof d);
    at += sizeof d;
    return d;
  }
  // The view points into the block's bytes, so DecodeValue copies it before that block or the
  // cache can change.
  std::string_view Chunk() {
    std::uint64_t n = Varint();
    Need(n);
    std::string_view s(bytes.data() + at, n);
    at += n;
    return s;
  }
};

// A row is its column count followed by the tagged values. No column offsets are stored, so
// reaching a column means stepping over those before it.
void Encode(const std::vector<Variant>& row, std::string& out) {
  PutVarint(out, row.size());
  for (const Variant& v : row) {
    switch (v.Type()) {
      case VarType::Empty: out.push_back(tEmpty); break;
      case VarType::Null: out.push_back(tNull); break;
      case VarType::Integer: {
        std::int64_t i = v.ToInt64();
        out.push_back(tInteger);
        // The sign moves to the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3; unmapped, -1 would
        // need ten bytes.
        PutVarint(out, (static_cast<std::uint64_t>(i) << 1) ^ static_cast<std::uint64_t>(i >> 63));
        break;
      }
      case VarType::Float: out.push_back(tFloat); PutDouble(out, v.ToFloat()); break;
      case VarType::Boolean: out.push_back(v.ToBool() ? tTrue : tFalse); break;
      case VarType::String: {
        std::string s = v.ToString();
        out.push_back(tString);
        PutVarint(out, s.size());
        out.append(s);
        break;
      }
      case VarType::DateTime: out.push_back(tDateTime); PutDouble(out, v.ToDateTime()); break;
      case VarType::Bytes: {
        const auto& b = v.AsBytes();
        out.push_back(tBytes);
        PutVarint(out, b.size());
        out.append(reinterpret_cast<const char*>(b.data()), b.size());
        break;
      }
    }
  }
}

Variant DecodeValue(Reader& r) {
  switch (r.Byte()) {
    case tEmpty: return Variant();
    case tNull: return Variant::Null();
    case tInteger: {
      std::uint64_t z = r.Varint();
      // Undoes the sign mapping: for odd z the right-hand term is all ones and flips every bit, so
      // 3 gives 1 and then -2.
      return Variant(static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1)));
    }
    case tFloat: return Variant(r.Double());
    case tFalse: return Variant(false);
    case tTrue: return Variant(true);
    case tString: return Variant(std::string(r.Chunk()));
    case tDateTime: return Variant::FromDateTime(r.Double());
    case tBytes: {
      std::string_view s = r.Chunk();
      return Variant(Variant::Bytes(s.begin(), s.end()));
    }
    default: throw EDatabaseError("The rows read are damaged");
  }
}

// Must advance exactly as far as DecodeValue does, or the columns after it are misread; it builds
// no strings or byte arrays.
void SkipValue(Reader& r) {
  switch (r.Byte()) {
    case tEmpty:
    case tNull:
    case tFalse:
    case tTrue: return;
    case tInteger: r.Varint(); return;
    case tFloat:
    case tDateTime: r.Double(); return;
    case tString:
    case tBytes: r.Chunk(); return;
    default: throw EDatabaseError("The rows read are damaged");
  }
}

void Decode(const std::string& bytes, std::size_t at, std::vector<Variant>& row) {
  Reader r{bytes, at};
  std::uint64_t n = r.Varint();
  row.resize(n);
  for (auto& v : row) v = DecodeValue(r);
}

[[noreturn]] void FileError(const char* what) {
  throw EDatabaseError(std::string("Cannot keep the rows read in a temporary file (") + what + "): " +
                       std::strerror(errno));
}

}  // namespace

void TRowStore::SetMemoryBound(std::size_t bytes) {
  memoryBound_ = bytes;
  // A block is a quarter of the bound, so older rows can leave memory while newer ones stay. The
  // lower limit of 1 puts each row in its own block for a bound under 8.
  blockSize_ = std::clamp<std::size_t>(bytes / 4, 1, kMaxBlockSize);
}

TRowStore::~TRowStore() { Clear(); }

void TRowStore::Clear() {
  blocks_.clear();
  open_.clear();
  index_.clear();
  memoryBytes_ = 0;
  firstInMemory_ = 0;
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  fileSize_ = 0;
  // Stands for "no block cached"; Append refuses to let block numbers reach it.
  cachedBlock_ = UINT32_MAX;
  cache_.clear();
}

void TRowStore::Append(const std::vector<Variant>& row) {
  std::string packed;
  Encode(row, packed);
  // Rows are never split between blocks. A row larger than blockSize_ gets a block to itself, and
  // the test for an empty open_ avoids storing an empty block before it.
  if (!open_.empty() && open_.size() + packed.size() > blockSize_) {
    blocks_.push_back(Block{std::move(open_), -1, 0});
    // Kept apart from the bytes, because SpillOldest empties them and BlockBytes still needs the
    // length to read them back.
    blocks_.back().size = static_cast<std::uint32_t>(blocks_.back().bytes.size());
    open_.clear();
  }
  if (blocks_.size() >= UINT32_MAX || packed.size() >= UINT32_MAX)
    throw EDatabaseError("Too many rows read to keep");
  // Block number in the high 32 bits, offset in the low 32: block 2, offset 10 is 0x20000000A. The
  // open block already uses the number it gets when closed, so entries never need rewriting.
  index_.push_back(static_cast<std::uint64_t>(blocks_.size()) << 32 | open_.size());
  open_.append(packed);
  memoryBytes_ += packed.size();
  // The row is kept before anything goes to the file, so a failing file
  // loses nothing: the error says why, and the rows stay in memory.
  while (memoryBytes_ > memoryBound_ && firstInMemory_ < blocks_.size()) SpillOldest();
}

void TRowStore::SpillOldest() {
  if (file_ < 0) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/korva-rows-XXXXXX";
    file_ = ::mkstemp(path.data());
    if (file_ < 0) FileError("create");
    ::unlink(path.c_str());
  }
  Block& b = blocks_[firstInMemory_];
  std::size_t done = 0;
  // pwrite may take only part of the block or be interrupted by a signal, so it goes on from what
  // was written.
  while (done < b.bytes.size()) {
    ssize_t n = ::pwrite(file_, b.bytes.data() + done, b.bytes.size() - done, fileSize_ + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) FileError("write");
    done += static_cast<std::size_t>(n);
  }
  // The block changes only after the whole write succeeded; until then it is still read from
  // memory, and a later try writes at the same offset.
  b.fileOffset = fileSize_;
  fileSize_ += static_cast<std::int64_t>(b.bytes.size());
  memoryBytes_ -= b.bytes.size();
  // Swapping with a temporary gives the memory back, where clear() could keep the capacity.
  std::string().swap(b.bytes);
  ++firstInMemory_;
}

// The reference may point to the single cached block, so callers must finish decoding before
// asking for another spilled block.
const std::string& TRowStore::BlockBytes(std::uint32_t block) const {
  const Block& b = blocks_[block];
  // A negative offset marks a block still in memory.
  if (b.fileOffset < 0) return b.bytes;
  if (cachedBlock_ != block) {
    // Forgotten before the buffer is overwritten, so a failed read cannot leave a half-filled
    // cache passing for the earlier block.
    cachedBlock_ = UINT32_MAX;
    cache_.resize(b.size);
    std::size_t done = 0;
    while (done < b.size) {
      ssize_t n = ::pread(file_, cache_.data() + done, b.size - done, b.fileOffset + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) FileError("read");
      done += static_cast<std::size_t>(n);
    }
    cachedBlock_ = block;
  }
  return cache_;
}

Variant TRowStore::GetValue(std::int64_t index, int column) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  std::uint64_t e = index_[static_cast<std::size_t>(index)];
  auto block = static_cast<std::uint32_t>(e >> 32);
  // A block number equal to blocks_.size() means the row is still in open_.
  Reader r{block == blocks_.size() ? open_ : BlockBytes(block), e & 0xFFFFFFFFu};
  const std::uint64_t n = r.Varint();
  // A column outside the row reads as Null, whereas a bad row index raises.
  if (column < 0 || static_cast<std::uint64_t>(column) >= n) return Variant::Null();
  for (int i = 0; i < column; ++i) SkipValue(r);
  return DecodeValue(r);
}

void TRowStore::Get(std::int64_t index, std::vector<Variant>& row) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  std::uint64_t e = index_[static_cast<std::size_t>(index)];
  auto block = static_cast<std::uint32_t>(e >> 32);
  std::size_t offset = e & 0xFFFFFFFFu;
  // Unpacks the whole row into the caller's vector, which Decode resizes to the stored column
  // count.
  Decode(block == blocks_.size() ? open_ : BlockBytes(block), offset, row);
}

}  // namespace korva::db
