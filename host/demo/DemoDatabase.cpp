// Writing the generated rows through the engine.
#include "demo/DemoDatabase.h"

#include <filesystem>
#include <map>
#include <memory>

#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "routines/HostRoutines.h"
#include "rtl/Exceptions.h"
#include "rtl/FileReplacement.h"
#include "schema/Schema.h"
#include "demo/ServerLoad.h"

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

// The engine's files beside a database while it is open.
void RemoveCompanions(const std::string& p) {
  std::error_code ec;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(p + suffix, ec);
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
  // Without statistics the planner guesses how many rows each index finds.
  conn->GatherStatistics();
  return facts;
}

}  // namespace

DemoFacts BuildDemoDatabase(const std::string& path, const DemoDatabaseOptions& o) {
  if (path.empty()) throw EInOutError("No database file given");
  if (dbe::IsServerUrl(path)) return BuildDemoOnServer(path, o);
  const fs::path target(FileWriteTarget(path));
  std::error_code ec;
  if (fs::is_directory(target, ec)) throw EInOutError("Is a directory: " + path);
  if (fs::exists(target, ec) && !o.replace) throw EInOutError("File already exists: " + path);
  InstallHostRoutines();

  // The engine builds the file under the temporary name; it takes the
  // target's place (mode, link and all) only when the build succeeded.
  TFileReplacement file(path, "building");
  if (o.onTemporaryFile) o.onTemporaryFile(file.TempPath());
  try {
    DemoFacts facts = Build(file.TempPath(), o);
    RemoveCompanions(file.TempPath());
    file.Commit();
    return facts;
  } catch (const EDatabaseError& e) {
    RemoveCompanions(file.TempPath());
    throw EDatabaseError("Cannot build " + path + ": " + e.Message);
  } catch (...) {
    RemoveCompanions(file.TempPath());
    throw;
  }
}

}  // namespace korva::host
