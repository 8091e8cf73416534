// Writing the generated rows through the engine.
#include "demo/DemoDatabase.h"

#include <filesystem>
#include <map>
#include <memory>

#include <unistd.h>

#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "routines/HostRoutines.h"
#include "rtl/Exceptions.h"
#include "schema/Schema.h"

namespace korva::host {

namespace fs = std::filesystem;

namespace {

// One prepared INSERT per table; commits every `rowsPerCommit` rows so a
// large scale neither holds one huge transaction nor pays one per row.
class EngineSink : public DemoSink {
public:
  EngineSink(dbe::Connection& c, std::int64_t rowsPerCommit) : c_(c), every_(rowsPerCommit) {
    c_.StartTransaction();
  }

  void Row(DemoTable table, const std::vector<Variant>& values) override {
    Insert& ins = Statement(table);
    for (std::size_t i = 0; i < values.size(); ++i) ins.stmt->Bind(ins.names[i], values[i]);
    ins.stmt->Execute();
    if (++pending_ >= every_) {
      c_.Commit();
      c_.StartTransaction();
      pending_ = 0;
    }
  }

  void Finish() { c_.Commit(); }

private:
  struct Insert {
    std::unique_ptr<dbe::Statement> stmt;
    std::vector<std::string> names;
  };

  Insert& Statement(DemoTable table) {
    auto it = inserts_.find(table);
    if (it != inserts_.end()) return it->second;
    const DemoTableShape& shape = Shape(table);
    std::string cols, params;
    Insert ins;
    for (const auto& c : shape.columns) {
      if (!cols.empty()) cols += ", ", params += ", ";
      cols += c;
      params += ":" + std::string(c);
      ins.names.emplace_back(c);
    }
    ins.stmt = c_.Prepare("INSERT INTO " + std::string(shape.name) + " (" + cols + ") VALUES (" + params + ")");
    return inserts_.emplace(table, std::move(ins)).first->second;
  }

  dbe::Connection& c_;
  std::int64_t every_;
  std::int64_t pending_ = 0;
  std::map<DemoTable, Insert> inserts_;
};

void RemoveQuietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(p.string() + suffix, ec);
}

DemoFacts Build(const std::string& path, const DemoDatabaseOptions& o) {
  dbe::ConnectOptions co;
  co.user = o.data.user;
  auto conn = dbe::Connection::Open(path, co);
  for (const auto& st : SchemaStatements(SchemaPart::Tables)) conn->Execute(st);
  InstallErrorMessages(*conn);
  if (o.rolePassword) dbe::CreateRole(*conn, kUserRole, *o.rolePassword);
  EngineSink sink(*conn, o.rowsPerCommit < 1 ? 1 : o.rowsPerCommit);
  DemoFacts facts = GenerateDemoData(o.data, sink);
  sink.Finish();
  for (const auto& st : SchemaStatements(SchemaPart::Indexes)) conn->Execute(st);
  return facts;
}

}  // namespace

std::string TemporaryBuildPath(const std::string& path) {
  return path + ".building-" + std::to_string(::getpid());
}

DemoFacts BuildDemoDatabase(const std::string& path, const DemoDatabaseOptions& o) {
  if (path.empty()) throw EInOutError("No database file given");
  const fs::path target(path);
  std::error_code ec;
  if (fs::exists(target, ec) && !o.replace) throw EInOutError("File already exists: " + path);
  if (fs::is_directory(target, ec)) throw EInOutError("Is a directory: " + path);
  InstallHostRoutines();

  const fs::path temp(TemporaryBuildPath(path));
  RemoveQuietly(temp);
  try {
    DemoFacts facts = Build(temp.string(), o);
    fs::rename(temp, target);
    return facts;
  } catch (const fs::filesystem_error& e) {
    RemoveQuietly(temp);
    throw EInOutError("Cannot write " + path + ": " + e.code().message());
  } catch (...) {
    RemoveQuietly(temp);
    throw;
  }
}

}  // namespace korva::host
