// The demo database on a server: rows are buffered per table and sent with
// COPY a few megabytes at a time by two connections at once; indexes come
// after the rows.
#include "demo/ServerLoad.h"

#include <charconv>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <map>
#include <cctype>
#include <set>

#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "routines/HostRoutines.h"
#include "routines/ServerRoutines.h"
#include "rtl/Exceptions.h"
#include "schema/Schema.h"

namespace korva::host {

namespace {

constexpr std::size_t kFlushBytes = 4 << 20;
constexpr std::size_t kQueued = 4;   // buffers waiting per loader: memory stays bounded

std::string Number(double d) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

std::string QuotedTable(std::string_view dotted) {
  std::string name(dotted);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const auto dot = name.find('.');
  return "\"" + name.substr(0, dot) + "\".\"" + name.substr(dot + 1) + "\"";
}

// One connection of its own that COPYs the buffers handed to it, in its
// own thread, inside one transaction that first empties its tables (a
// server keeping minimal WAL, as scripts/pg.sh's does, then logs none of
// the rows).
class Loader {
public:
  Loader(const std::string& url, const std::vector<DemoTable>& tables) : c_(dbe::Connection::Open(url)) {
    c_->StartTransaction();
    std::string truncate;
    for (DemoTable t : tables) truncate += (truncate.empty() ? "TRUNCATE " : ", ") + QuotedTable(Shape(t).name);
    if (!truncate.empty()) c_->ExecuteServerSql(truncate);
    thread_ = std::thread([this] { Work(); });
  }
  ~Loader() {
    Stop();
    if (c_->InTransaction()) {
      try {
        c_->Rollback();
      } catch (const Exception&) {
      }
    }
  }

  void Push(DemoTable table, std::string rows) {
    std::unique_lock<std::mutex> lock(m_);
    room_.wait(lock, [&] { return jobs_.size() < kQueued || failed_; });
    Rethrow();
    jobs_.emplace_back(table, std::move(rows));
    ready_.notify_one();
  }
  // Waits for the buffers handed over and commits them.
  void Finish() {
    Stop();
    Rethrow();
    c_->Commit();
  }

private:
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stopping_ = true;
      ready_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }
  void Rethrow() {
    if (failure_) std::rethrow_exception(failure_);
  }
  void Work() {
    for (;;) {
      std::pair<DemoTable, std::string> job;
      {
        std::unique_lock<std::mutex> lock(m_);
        ready_.wait(lock, [&] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty() || failed_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        room_.notify_one();
      }
      try {
        const DemoTableShape& shape = Shape(job.first);
        const std::string name(shape.name);
        const auto dot = name.find('.');
        std::vector<std::string> columns(shape.columns.begin(), shape.columns.end());
        c_->CopyRows(name.substr(0, dot), name.substr(dot + 1), columns, job.second);
      } catch (...) {
        std::lock_guard<std::mutex> lock(m_);
        failure_ = std::current_exception();
        failed_ = true;
        room_.notify_all();
        return;
      }
    }
  }

  std::unique_ptr<dbe::Connection> c_;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable ready_, room_;
  std::deque<std::pair<DemoTable, std::string>> jobs_;
  bool stopping_ = false, failed_ = false;
  std::exception_ptr failure_;
};

// Rows buffered per table and handed to two loaders: the server works on two
// COPYs at once while the generator goes on. The order items, the largest
// table, have one loader to themselves.
class CopySink : public DemoSink {
public:
  explicit CopySink(const std::string& url) {
    std::vector<DemoTable> items{DemoTable::ItemPedido}, rest;
    for (const auto& t : DemoTables())
      if (t.id != DemoTable::ItemPedido) rest.push_back(t.id);
    items_ = std::make_unique<Loader>(url, items);
    rest_ = std::make_unique<Loader>(url, rest);
  }

  void Row(DemoTable table, const std::vector<Variant>& values) override {
    std::string& buf = buffers_[table];
    AppendCopyRow(buf, values);
    if (buf.size() >= kFlushBytes) Flush(table);
  }

  void Finish() {
    for (const auto& t : DemoTables()) Flush(t.id);
    items_->Finish();
    rest_->Finish();
  }

private:
  void Flush(DemoTable table) {
    std::string& buf = buffers_[table];
    if (buf.empty()) return;
    (table == DemoTable::ItemPedido ? *items_ : *rest_).Push(table, std::move(buf));
    buf = std::string();
  }

  std::map<DemoTable, std::string> buffers_;
  std::unique_ptr<Loader> items_, rest_;
};

void DropErpSchemas(dbe::Connection& c) {
  c.ExecuteServerSql(
      "DO $$ DECLARE s text; BEGIN"
      " FOR s IN SELECT DISTINCT schema_name FROM korva_sys.\"korva$tables\" LOOP"
      "  EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', s); END LOOP; END $$;"
      "DELETE FROM korva_sys.\"korva$columns\"; DELETE FROM korva_sys.\"korva$tables\";"
      "DELETE FROM korva_sys.\"korva$routines\"; SELECT nextval('korva_sys.\"korva$catalog_version\"')");
}

DemoFacts Load(dbe::Connection& c, const std::string& url, const DemoDatabaseOptions& o) {
  for (const auto& st : SchemaStatements(SchemaPart::Tables)) c.Execute(st);
  InstallErrorMessages(c);
  if (o.rolePassword) {
    // Roles belong to the whole server: one made for another database keeps
    // its grants there and takes this password.
    if (dbe::RoleExists(c, kUserRole)) dbe::SetRolePassword(c, kUserRole, *o.rolePassword);
    else dbe::CreateRole(c, kUserRole, *o.rolePassword);
  }
  InstallServerRoutines(c);
  DemoFacts facts;
  {
    CopySink sink(url);
    facts = GenerateDemoData(o.data, sink);
    sink.Finish();
  }
  for (const auto& st : SchemaStatements(SchemaPart::Indexes)) c.Execute(st);
  // Each ERP user of the data is a login of its own.
  std::set<std::string> users{o.data.user};
  for (const char* sql : {"SELECT DISTINCT usuario FROM korva.usuario_empresa",
                          "SELECT DISTINCT usuario FROM korva_fis.inconsistencia_pendente"}) {
    auto st = c.Prepare(sql);
    for (auto cur = st->Open(); cur->Next();) users.insert(cur->Value(0).ToString());
  }
  for (const auto& u : users) CreateErpLogin(c, u);
  c.GatherStatistics();
  return facts;
}

}  // namespace

void AppendCopyRow(std::string& out, const std::vector<Variant>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += '\t';
    const Variant& v = values[i];
    switch (v.Type()) {
      case VarType::Empty:
      case VarType::Null: out += "\\N"; break;
      case VarType::Integer: out += std::to_string(v.ToInt64()); break;
      case VarType::Boolean: out += v.ToBool() ? '1' : '0'; break;
      case VarType::Float: out += Number(v.ToFloat()); break;
      case VarType::DateTime: out += Number(v.ToDateTime()); break;
      case VarType::String: {
        const std::string s = v.ToString();
        if (s.empty()) {
          out += "\\N";
          break;
        }
        for (char ch : s) {
          switch (ch) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += ch;
          }
        }
        break;
      }
      case VarType::Bytes: {
        static const char* hex = "0123456789abcdef";
        out += "\\\\x";
        for (std::uint8_t b : v.AsBytes()) {
          out += hex[b >> 4];
          out += hex[b & 15];
        }
        break;
      }
    }
  }
  out += '\n';
}

DemoFacts BuildDemoOnServer(const std::string& url, const DemoDatabaseOptions& o) {
  std::unique_ptr<dbe::Connection> c;
  try {
    c = dbe::Connection::Open(url);
  } catch (const EDatabaseError& e) {
    throw EDatabaseError("Cannot build the demo database: " + e.Message);
  }
  const std::string where = c->Path();
  if (!c->Schemas().empty()) {
    if (!o.replace) throw EInOutError("The server database already holds the ERP's schemas: " + where);
    DropErpSchemas(*c);
  }
  auto cleanUp = [&] {
    try {
      DropErpSchemas(*c);
    } catch (const Exception&) {
      // The connection itself failed: what the build made stays for --force.
    }
  };
  try {
    return Load(*c, url, o);
  } catch (const EDatabaseError& e) {
    cleanUp();
    throw EDatabaseError("Cannot build " + where + ": " + e.Message);
  } catch (...) {
    cleanUp();
    throw;
  }
}

}  // namespace korva::host
