// Reads a workbook package's zip directory and sheet parts with zlib alone.
#include "office/WorkbookInfo.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace korva::office {

namespace {

// Finds how many rows a sheet of a workbook file has by reading only as much of the zip package as
// that takes. LinhasDaPlanilha opens the file, FindEntry looks the sheet's part up in the central
// directory at the end, and ReadHead inflates that part from its start until the sheet data tag
// appears. The row count then comes from the dimension text in that head. An open, lookup or read
// that fails ends as -1, and the file closes itself on each return path.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
  // The top byte is widened to unsigned before the shift, since a value of 0x80 or more would not
  // fit a signed int once moved up 24 bits.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A short read counts as failure, so callers may use the whole buffer after true.
bool ReadAt(std::FILE* f, long offset, void* to, std::size_t n) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(to, 1, n, f) == n;
}

struct Entry {
  std::uint32_t method = 0, compressed = 0, localOffset = 0;
};

// The central directory's entry for `name`.
bool FindEntry(std::FILE* f, const std::string& name, Entry& out) {
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(f);
  // The end record alone takes 22 bytes, so a shorter file cannot be a zip; this also keeps `tail
  // - 22` from going negative.
  if (size < 22) return false;
  // The end record sits in the last 22 bytes plus a comment of up to 64 KiB.
  const long tail = std::min<long>(size, 22 + 65535);
  std::vector<unsigned char> buf(static_cast<std::size_t>(tail));
  if (!ReadAt(f, size - tail, buf.data(), buf.size())) return false;
  long end = -1;
  // The search runs backward from the last place the record can start. Without an archive comment
  // it matches at once, at `tail - 22`; a comment of 10 bytes puts it at `tail - 32`.
  for (long i = tail - 22; i >= 0; --i)
    if (U32(&buf[static_cast<std::size_t>(i)]) == 0x06054b50) {
      end = i;
      break;
    }
  if (end < 0) return false;
  const unsigned char* e = &buf[static_cast<std::size_t>(end)];
  const std::uint32_t entries = U16(e + 10), dirSize = U32(e + 12), dirOffset = U32(e + 16);
  std::vector<unsigned char> dir(dirSize);
  if (!ReadAt(f, static_cast<long>(dirOffset), dir.data(), dir.size())) return false;
  std::size_t p = 0;
  // Each directory header has 46 fixed bytes, then name, extra field and comment, whose lengths
  // are in the fixed part. The walk stops at the stated count or when no full header is left.
  for (std::uint32_t i = 0; i < entries && p + 46 <= dir.size(); ++i) {
    const unsigned char* h = &dir[p];
    if (U32(h) != 0x02014b50) return false;
    const std::uint32_t nameLen = U16(h + 28), extraLen = U16(h + 30), commentLen = U16(h + 32);
    if (p + 46 + nameLen > dir.size()) return false;
    if (std::string(reinterpret_cast<const char*>(h + 46), nameLen) == name) {
      out.method = U16(h + 10);
      out.compressed = U32(h + 20);
      out.localOffset = U32(h + 42);
      return true;
    }
    p += 46 + nameLen + extraLen + commentLen;
  }
  return false;
}

// The start of the entry's content, up to and including its sheet data's
// opening tag (the dimension comes before it).
bool ReadHead(std::FILE* f, const Entry& entry, std::string& out) {
  unsigned char local[30];
  if (!ReadAt(f, static_cast<long>(entry.localOffset), local, sizeof local) || U32(local) != 0x04034b50) return false;
  // The content starts after the local header's 30 bytes, its name and its extra field. Both
  // lengths are read here because the local extra field may differ in length from the directory's.
  long at = static_cast<long>(entry.localOffset) + 30 + U16(local + 26) + U16(local + 28);
  // The size comes from the central directory: a zip written as a stream may have zero in the
  // local header.
  std::uint32_t left = entry.compressed;
  if (std::fseek(f, at, SEEK_SET) != 0) return false;
  z_stream z = {};
  // Negative window bits tell zlib to expect raw deflate data, which is how a zip stores it, with
  // no zlib header or checksum.
  if (entry.method == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::vector<unsigned char> in(64 * 1024), chunk(256 * 1024);
  bool ok = true;
  // The search covers all the text gathered so far, so a tag split between two blocks is still
  // found. Stopping there spares inflating the rows of a large sheet.
  while (left > 0 && out.find("<sheetData") == std::string::npos) {
    const std::size_t n = std::fread(in.data(), 1, std::min<std::size_t>(in.size(), left), f);
    if (n == 0) {
      ok = false;
      break;
    }
    left -= static_cast<std::uint32_t>(n);
    if (entry.method == 0) {
      out.append(reinterpret_cast<const char*>(in.data()), n);
      continue;
    }
    if (entry.method != 8) {
      ok = false;
      break;
    }
    z.next_in = in.data();
    z.avail_in = static_cast<uInt>(n);
    // One 64 KiB input block can inflate to far more than the 256 KiB chunk, so inflate is called
    // again until the input is used up.
    while (z.avail_in > 0) {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(chunk.size());
      const int r = inflate(&z, Z_NO_FLUSH);
      out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - z.avail_out);
      if (r == Z_STREAM_END) break;
      if (r != Z_OK) {
        ok = false;
        break;
      }
    }
    if (!ok) break;
  }
  // Failures inside the loop break instead of returning so that zlib's state is released here.
  if (entry.method == 8) inflateEnd(&z);
  return ok && out.find("<sheetData") != std::string::npos;
}

}  // namespace

long LinhasDaPlanilha(const std::string& path, int sheet) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f || sheet < 1) return -1;
  Entry entry;
  if (!FindEntry(f.get(), "xl/worksheets/sheet" + std::to_string(sheet) + ".xml", entry)) return -1;
  std::string head;
  if (!ReadHead(f.get(), entry, head)) return -1;
  // This comes before the dimension, because an empty sheet may still state one such as "A1",
  // which would count as one row.
  if (head.find("<sheetData/>") != std::string::npos) return 0;
  const std::string tag = "<dimension ref=\"";
  const auto at = head.find(tag);
  if (at == std::string::npos) return -1;
  const auto end = head.find('"', at + tag.size());
  if (end == std::string::npos) return -1;
  std::string ref = head.substr(at + tag.size(), end - at - tag.size());
  // Only the range's last corner matters: "A1:C20" becomes "C20" and gives 20, while a single cell
  // such as "B7" is used as it is.
  if (const auto colon = ref.find(':'); colon != std::string::npos) ref = ref.substr(colon + 1);
  long rows = 0;
  bool digits = false;
  for (char c : ref) {
    if (c >= '0' && c <= '9') {
      rows = rows * 10 + (c - '0');
      digits = true;
    } else if (digits) {
      // A cell reference ends with its row number, so anything after the digits means the text is
      // not one.
      return -1;
    }
  }
  return digits ? rows : -1;
}

}  // namespace korva::office
