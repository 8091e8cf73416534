// The demo database on a server: rows are buffered per table and sent with
// COPY a few megabytes at a time; indexes come after the rows.
#include "demo/ServerLoad.h"

#include <charconv>
#include <map>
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

std::string Number(double d) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

class CopySink : public DemoSink {
public:
  explicit CopySink(dbe::Connection& c) : c_(c) {}

  void Row(DemoTable table, const std::vector<Variant>& values) override {
    std::string& buf = buffers_[table];
    AppendCopyRow(buf, values);
    if (buf.size() >= kFlushBytes) Flush(table);
  }

  void Finish() {
    for (const auto& t : DemoTables()) Flush(t.id);
  }

private:
  void Flush(DemoTable table) {
    std::string& buf = buffers_[table];
    if (buf.empty()) return;
    const DemoTableShape& shape = Shape(table);
    const std::string name(shape.name);
    const auto dot = name.find('.');
    std::vector<std::string> columns(shape.columns.begin(), shape.columns.end());
    c_.CopyRows(name.substr(0, dot), name.substr(dot + 1), columns, buf);
    buf.clear();
  }

  dbe::Connection& c_;
  std::map<DemoTable, std::string> buffers_;
};

void DropErpSchemas(dbe::Connection& c) {
  c.ExecuteServerSql(
      "DO $$ DECLARE s text; BEGIN"
      " FOR s IN SELECT DISTINCT schema_name FROM korva_sys.\"korva$tables\" LOOP"
      "  EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', s); END LOOP; END $$;"
      "DELETE FROM korva_sys.\"korva$columns\"; DELETE FROM korva_sys.\"korva$tables\";"
      "DELETE FROM korva_sys.\"korva$routines\"; SELECT nextval('korva_sys.\"korva$catalog_version\"')");
}

DemoFacts Load(dbe::Connection& c, const DemoDatabaseOptions& o) {
  for (const auto& st : SchemaStatements(SchemaPart::Tables)) c.Execute(st);
  InstallErrorMessages(c);
  if (o.rolePassword) {
    // Roles belong to the whole server: one made for another database keeps
    // its grants there and takes this password.
    if (dbe::RoleExists(c, kUserRole)) dbe::SetRolePassword(c, kUserRole, *o.rolePassword);
    else dbe::CreateRole(c, kUserRole, *o.rolePassword);
  }
  InstallServerRoutines(c);
  CopySink sink(c);
  c.StartTransaction();
  DemoFacts facts = GenerateDemoData(o.data, sink);
  sink.Finish();
  c.Commit();
  for (const auto& st : SchemaStatements(SchemaPart::Indexes)) c.Execute(st);
  // Each ERP user of the data is a login of its own.
  std::set<std::string> users{o.data.user};
  for (const char* sql : {"SELECT DISTINCT usuario FROM korva.usuario_empresa",
                          "SELECT DISTINCT usuario FROM korva_fis.inconsistencia_pendente"}) {
    auto st = c.Prepare(sql);
    for (auto cur = st->Open(); cur->Next();) users.insert(cur->Value(0).ToString());
  }
  for (const auto& u : users) CreateErpLogin(c, u);
  c.ExecuteServerSql("ANALYZE");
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
  try {
    return Load(*c, o);
  } catch (const EDatabaseError& e) {
    try {
      if (c->InTransaction()) c->Rollback();
      DropErpSchemas(*c);
    } catch (const Exception&) {
      // The connection itself failed: what the build made stays for --force.
    }
    throw EDatabaseError("Cannot build " + where + ": " + e.Message);
  }
}

}  // namespace korva::host
