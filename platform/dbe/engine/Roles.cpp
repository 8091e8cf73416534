// Password-protected roles. The file keeps, per role, a random salt and
// PBKDF2-HMAC-SHA256 of the password; SET ROLE recomputes and compares in
// constant time. On a server the role is the server's own, with a SCRAM
// verifier made here (the clear password never travels), and the server
// checks the password: SET ROLE logs in as the role. It does not switch the
// session to the role: the server has no roles that ask for a password, any
// member could take one without it, so on a server a role gives no rights
// and a session keeps its login's. The clear password is never stored nor
// echoed in errors.
#include <sys/random.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "Internal.h"
#include "PgDriver.h"
#include "dbe/Routines.h"
#include "rtl/Exceptions.h"
#include "oracle/Errors.h"

namespace korva::dbe {

namespace {

// Creates, drops, tests and enables roles that carry a password, working on the korva$roles table
// of the SQLite file or, when the connection has a pg part, on the server's own roles. Names pass
// through RoleName first, so both stores and the session's enabledRoles start from the same
// upper-case text. On the file, CreateRole stores a salt, a derived hash and its iteration count;
// SetRole reads them back through ReadRole and derives again from them. On a server, a second
// login made by CheckServerRolePassword does the checking. SetRole changes the session's enabled
// roles only after the check has passed.
constexpr int kIterations = 20000;
constexpr std::size_t kSaltSize = 16;

// ---- SHA-256 (FIPS 180-4)

struct Sha256 {
  // The running state. Compress folds each full block into it and Final reads it out after
  // padding, so one object serves one message only.
  std::array<std::uint32_t, 8> h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Holds input until a block is full. Only the first `used` bytes mean anything, and between
  // calls `used` stays in 0..63 because Update compresses at 64 and starts again.
  std::uint8_t block[64];
  std::size_t used = 0;
  std::uint64_t total = 0;

  // n must lie in 1..31, since n = 0 would shift a 32-bit value by 32, which is undefined. The
  // calls below use 2 to 25.
  static std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

  // Mixes exactly one block into h, so p must point at 64 readable bytes.
  void Compress(const std::uint8_t* p) {
    static const std::uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::uint32_t w[64];
    // The words are big-endian. Building them with shifts gives the same result on a host of
    // either byte order: bytes 61 62 63 80 become 0x61626380.
    for (int i = 0; i < 16; ++i)
      w[i] = (std::uint32_t(p[4 * i]) << 24) | (std::uint32_t(p[4 * i + 1]) << 16) |
             (std::uint32_t(p[4 * i + 2]) << 8) | std::uint32_t(p[4 * i + 3]);
    // Each later word needs those 2, 7, 15 and 16 places back, so the schedule has to be filled in
    // ascending order.
    for (int i = 16; i < 64; ++i) {
      std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      std::uint32_t t1 = hh + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // The order matters: going from hh down to a, each variable takes its neighbour's value
      // before that neighbour is overwritten, and t1 and t2 were computed from the old values.
      hh = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    // Adding to the old state instead of replacing it chains this block to those before it.
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
  }

  // Accepts input in pieces of any size. 100 bytes given to an empty buffer fill 64, compress them
  // and leave 36 waiting.
  void Update(const std::uint8_t* p, std::size_t n) {
    total += n;
    while (n > 0) {
      std::size_t take = std::min(n, 64 - used);
      std::memcpy(block + used, p, take);
      used += take;
      p += take;
      n -= take;
      if (used == 64) {
        Compress(block);
        used = 0;
      }
    }
  }

  // Pads with 0x80, then zeros up to byte 56 of a block, then the 8-byte length. A 3-byte message
  // takes the marker and 52 zeros and fits one block. A 60-byte message stands at 61 after the
  // marker, so the zeros run over the block's end and a second block is compressed.
  std::array<std::uint8_t, 32> Final() {
    // Taken before the padding, because Update counts the padding bytes in total as well.
    std::uint64_t bits = total * 8;
    std::uint8_t pad = 0x80;
    Update(&pad, 1);
    std::uint8_t zero = 0;
    while (used != 56) Update(&zero, 1);
    std::uint8_t len[8];
    for (int i = 0; i < 8; ++i) len[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    // `used` is 56 here, so these 8 bytes complete the block and Update compresses it. Only now is
    // h the final hash.
    Update(len, 8);
    std::array<std::uint8_t, 32> out;
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * j));
    return out;
  }
};

using Digest = std::array<std::uint8_t, 32>;

// Hashes the message behind the inner pad, then that digest behind the outer pad. msg may point
// into the digest that receives the result, as in Pbkdf2, because the result is assigned only
// after both hashes are done.
Digest HmacSha256(const std::string& key, const std::uint8_t* msg, std::size_t n) {
  std::uint8_t k[64] = {};
  // The key has to fill one block. A 65-byte key is replaced by its 32-byte digest, a 64-byte key
  // is used as it is, and a shorter one is followed by the zeros k starts with.
  if (key.size() > 64) {
    Sha256 s;
    s.Update(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    Digest d = s.Final();
    std::memcpy(k, d.data(), d.size());
  } else {
    std::memcpy(k, key.data(), key.size());
  }
  std::uint8_t ipad[64], opad[64];
  for (int i = 0; i < 64; ++i) {
    ipad[i] = k[i] ^ 0x36;
    opad[i] = k[i] ^ 0x5c;
  }
  Sha256 inner;
  inner.Update(ipad, 64);
  inner.Update(msg, n);
  Digest id = inner.Final();
  Sha256 outer;
  outer.Update(opad, 64);
  outer.Update(id.data(), id.size());
  return outer.Final();
}

// PBKDF2 with one output block (32 bytes).
Digest Pbkdf2(const std::string& password, const std::vector<std::uint8_t>& salt, int iterations) {
  // The first message is the salt followed by the block number, 1, as four big-endian bytes. No
  // other block number occurs, since a single Digest is the whole output.
  std::vector<std::uint8_t> first(salt);
  first.insert(first.end(), {0, 0, 0, 1});
  Digest u = HmacSha256(password, first.data(), first.size());
  Digest out = u;
  // Starts at 1 because u already holds the first round. With 3 iterations the result is u1 ^ u2 ^
  // u3, each u being the HMAC of the one before.
  for (int i = 1; i < iterations; ++i) {
    u = HmacSha256(password, u.data(), u.size());
    for (std::size_t j = 0; j < out.size(); ++j) out[j] ^= u[j];
  }
  return out;
}

// getrandom may deliver fewer bytes than asked for, so the loop goes on behind those already
// received. A failure throws, so a partly filled salt is not returned.
std::vector<std::uint8_t> RandomSalt() {
  std::vector<std::uint8_t> salt(kSaltSize);
  std::size_t got = 0;
  while (got < salt.size()) {
    ssize_t n = getrandom(salt.data() + got, salt.size() - got, 0);
    if (n <= 0) throw EDatabaseError("No random source for the role's salt");
    got += static_cast<std::size_t>(n);
  }
  return salt;
}

// Gives the one spelling that the table and enabledRoles use, so role names match whatever their
// case. An empty name throws, which means that RoleExists raises an error for it too instead of
// answering false.
std::string RoleName(std::string_view role) {
  std::string r = Upper(role);
  if (r.empty()) throw EDatabaseError(ora::Message(ora::k01937));
  return r;
}

// When found is false the other members keep their empty defaults. iterations is the count this
// row's hash was made with, which need not equal kIterations.
struct Row {
  bool found = false;
  std::vector<std::uint8_t> salt, hash;
  int iterations = 0;
};

// Compares the name as exact text, so the caller must pass it in RoleName's form. A missing role
// is no error here: each caller picks the message that suits its own statement.
Row ReadRole(Connection& c, const std::string& role) {
  auto& impl = c.impl();
  impl.CheckOpen();
  sqlite3_stmt* st = nullptr;
  const char* sql = "SELECT salt, hash, iterations FROM \"korva$roles\" WHERE role_name = ?1";
  if (sqlite3_prepare_v2(impl.db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    RaiseSqlite(impl, sqlite3_errcode(impl.db));
  }
  sqlite3_bind_text(st, 1, role.c_str(), -1, SQLITE_TRANSIENT);
  Row row;
  if (sqlite3_step(st) == SQLITE_ROW) {
    // Copies the bytes out, because the column pointers are no longer valid once the statement is
    // finalized below.
    auto blob = [&](int i) {
      const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, i));
      return std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(st, i));
    };
    row.found = true;
    row.salt = blob(0);
    row.hash = blob(1);
    row.iterations = sqlite3_column_int(st, 2);
  }
  sqlite3_finalize(st);
  return row;
}

// ---- roles of a server: its own roles, lower case (unquoted names fold so)

std::string ServerRoleName(const std::string& upper) {
  std::string s;
  for (char c : upper) s += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// For statements that cannot take the name as a bound parameter, such as CREATE ROLE. Doubling an
// inner quote keeps the name a single identifier: a"b becomes "a""b".
std::string QuotedIdent(const std::string& v) {
  std::string s = "\"";
  for (char c : v) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

// Takes the upper-case name and folds it itself. The name travels as a parameter and so needs no
// quoting.
bool ServerRoleExists(Connection::Impl& impl, const std::string& name) {
  PGresult* r = PgExec(impl, "SELECT 1 FROM pg_roles WHERE rolname = $1", {ServerRoleName(name)});
  const bool found = PQntuples(r) > 0;
  PQclear(r);
  return found;
}

// The password's SCRAM verifier as a literal: the server stores it and the
// clear password never leaves this process.
std::string ServerVerifier(Connection::Impl& impl, const std::string& name, std::string_view password) {
  const std::string role = ServerRoleName(name), clear(password);
  // The result belongs to libpq's allocator and must go back through PQfreemem. It is null when no
  // verifier could be made.
  char* verifier = PQencryptPasswordConn(impl.pg->conn, clear.c_str(), role.c_str(), "scram-sha-256");
  if (!verifier) throw EDatabaseError(ora::Message(ora::k00988));
  std::string literal = "'";
  for (const char* p = verifier; *p; ++p) {
    if (*p == '\'') literal += '\'';
    literal += *p;
  }
  PQfreemem(verifier);
  return literal + "'";
}

// The role needs LOGIN because CheckServerRolePassword proves a password by connecting as the
// role.
void CreateServerRole(Connection::Impl& impl, const std::string& name, std::string_view password) {
  if (ServerRoleExists(impl, name)) throw EDatabaseError(ora::Message(ora::k01921, {name}));
  PgExecSimple(impl, "CREATE ROLE " + QuotedIdent(ServerRoleName(name)) + " LOGIN PASSWORD " +
                         ServerVerifier(impl, name, password));
}

// Logs in as the role on the same server: the server checks the password
// (SCRAM where its pg_hba.conf says so). A server that lets the role in
// without asking for it has checked nothing, and the role stays off.
void CheckServerRolePassword(Connection::Impl& impl, const std::string& name, std::string_view password) {
  std::string host, port, db;
  // Takes host, port and database from the live connection so that the probe reaches the same
  // server. An option without a value leaves its string empty, and libpq reads an empty value as
  // its default.
  if (PQconninfoOption* opts = PQconninfo(impl.pg->conn)) {
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
      const std::string k = o->keyword;
      if (!o->val) continue;
      if (k == "host") host = o->val;
      else if (k == "port") port = o->val;
      else if (k == "dbname") db = o->val;
    }
    PQconninfoFree(opts);
  }
  const std::string role = ServerRoleName(name), clear(password);
  const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
  // These pointers borrow from the strings above, which must live until the connect call returns.
  // The closing null pairs with the one in keys and ends the list.
  const char* values[] = {host.c_str(), port.c_str(), db.c_str(), role.c_str(), clear.c_str(), "10", nullptr};
  PGconn* probe = PQconnectdbParams(keys, values, 0);
  // libpq prints notices to stderr by default; the empty processor keeps the probe silent.
  if (probe) PQsetNoticeProcessor(probe, [](void*, const char*) {}, nullptr);
  const bool in = probe && PQstatus(probe) == CONNECTION_OK;
  const bool asked = probe && PQconnectionUsedPassword(probe);
  // The status, the password flag and the error text must all be taken before PQfinish, which
  // frees the connection and its message.
  std::string why = probe ? PQerrorMessage(probe) : "";
  if (probe) PQfinish(probe);
  if (!in) {
    // A wrong password, or a server that could not be asked at all.
    if (why.find("password") != std::string::npos || why.find("authentication") != std::string::npos)
      throw EDatabaseError(ora::Message(ora::k01979, {name}));
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    // Joins a libpq message of several lines into one for the error text: "a\nb\n" ends up as "a
    // b".
    for (char& c : why)
      if (c == '\n') c = ' ';
    throw EDatabaseError(ora::WithCause(ora::k12541Role, why));
  }
  if (!asked)
    throw EDatabaseError("ORA-28040: No matching authentication protocol: the server does not check the password of "
                         "role '" + name + "' (its pg_hba.conf must ask for scram-sha-256)");
}

}  // namespace

void CreateRole(Connection& connection, std::string_view role, std::string_view password) {
  std::string name = RoleName(role);
  if (password.empty()) throw EDatabaseError(ora::Message(ora::k00988));
  auto& impl = connection.impl();
  impl.CheckOpen();
  if (impl.pg) return CreateServerRole(impl, name, password);
  // Looked up before the salt and hash are made, so a duplicate gets its own Oracle message and
  // skips the costly derivation.
  if (ReadRole(connection, name).found) throw EDatabaseError(ora::Message(ora::k01921, {name}));
  auto salt = RandomSalt();
  Digest hash = Pbkdf2(std::string(password), salt, kIterations);
  sqlite3_stmt* st = nullptr;
  const char* sql = "INSERT INTO \"korva$roles\"(role_name, salt, hash, iterations) VALUES(?1, ?2, ?3, ?4)";
  if (sqlite3_prepare_v2(impl.db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    RaiseSqlite(impl, sqlite3_errcode(impl.db));
  }
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_blob(st, 2, salt.data(), static_cast<int>(salt.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(st, 3, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  // Storing the count beside the hash lets existing rows still verify after kIterations changes.
  sqlite3_bind_int(st, 4, kIterations);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) RaiseSqlite(impl, rc);
}

// Dropping a missing role is an error, unlike a plain DELETE, which would succeed on no rows. On
// the file the role leaves enabledRoles only after the delete has succeeded.
void DropRole(Connection& connection, std::string_view role) {
  std::string name = RoleName(role);
  auto& impl = connection.impl();
  impl.CheckOpen();
  if (impl.pg) {
    if (!ServerRoleExists(impl, name)) throw EDatabaseError(ora::Message(ora::k01919Named, {name}));
    PgExecSimple(impl, "DROP ROLE " + QuotedIdent(ServerRoleName(name)));
    impl.session.enabledRoles.erase(name);
    return;
  }
  if (!ReadRole(connection, name).found) throw EDatabaseError(ora::Message(ora::k01919Named, {name}));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(impl.db, "DELETE FROM \"korva$roles\" WHERE role_name = ?1", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) RaiseSqlite(impl, rc);
  impl.session.enabledRoles.erase(name);
}

void SetRolePassword(Connection& connection, std::string_view role, std::string_view password) {
  const std::string name = RoleName(role);
  // Must come before DropRole below: CreateRole would refuse an empty password too, but only after
  // the old row was gone.
  if (password.empty()) throw EDatabaseError(ora::Message(ora::k00988));
  auto& impl = connection.impl();
  impl.CheckOpen();
  if (!impl.pg) {
    // The role is made anew with a fresh salt. DropRole also takes it out of enabledRoles, so a
    // session that had it enabled must SET ROLE again. The server path leaves enabledRoles alone.
    DropRole(connection, name);
    CreateRole(connection, name, password);
    return;
  }
  if (!ServerRoleExists(impl, name)) throw EDatabaseError(ora::Message(ora::k01919Named, {name}));
  PgExecSimple(impl, "ALTER ROLE " + QuotedIdent(ServerRoleName(name)) + " PASSWORD " +
                         ServerVerifier(impl, name, password));
}

bool RoleExists(Connection& connection, std::string_view role) {
  auto& impl = connection.impl();
  impl.CheckOpen();
  if (impl.pg) return ServerRoleExists(impl, RoleName(role));
  return ReadRole(connection, RoleName(role)).found;
}

// Refuses an unknown role first, then an empty password, then a wrong one. Each refusal comes
// before enabledRoles is touched, so a failed SET ROLE leaves the earlier role enabled.
void SetRole(Connection& connection, std::string_view role, std::string_view password) {
  std::string name = RoleName(role);
  auto& impl = connection.impl();
  impl.CheckOpen();
  if (impl.pg) {
    if (!ServerRoleExists(impl, name)) throw EDatabaseError(ora::Message(ora::k01924, {name}));
    if (password.empty()) throw EDatabaseError(ora::Message(ora::k01979, {name}));
    CheckServerRolePassword(impl, name, password);
    auto& roles = connection.Session().enabledRoles;
    roles.clear();
    roles[name] = true;
    return;
  }
  Row row = ReadRole(connection, name);
  if (!row.found) throw EDatabaseError(ora::Message(ora::k01924, {name}));
  if (password.empty()) throw EDatabaseError(ora::Message(ora::k01979, {name}));
  Digest d = Pbkdf2(std::string(password), row.salt, row.iterations);
  // Every byte pair is compared with no early exit, so the time taken does not show how many bytes
  // matched. A hash of another length sets diff beforehand, because the loop stops at the shorter
  // of the two.
  unsigned diff = row.hash.size() == d.size() ? 0u : 1u;
  for (std::size_t i = 0; i < d.size() && i < row.hash.size(); ++i) diff |= unsigned(d[i] ^ row.hash[i]);
  if (diff != 0) throw EDatabaseError(ora::Message(ora::k01979, {name}));
  // SET ROLE enables the roles it names and disables the others.
  auto& roles = connection.Session().enabledRoles;
  roles.clear();
  roles[name] = true;
}

}  // namespace korva::dbe
