// Writing the generated rows through the engine.
#include "demo/DemoDatabase.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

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

// Prepared INSERTs, one per table and per shape of row: which values are
// null and of what type the others are. The engine translates a statement
// again whenever the types bound to it change (a date that comes or goes),
// and rows of one table vary in their null values; a statement per shape
// keeps every statement's types fixed, so each is translated once.
// Commits every `rowsPerCommit` rows so a large scale neither holds one huge
// transaction nor pays one per row.
class EngineSink : public DemoSink {
public:
  EngineSink(dbe::Connection& c, std::int64_t rowsPerCommit) : c_(c), every_(rowsPerCommit) {
    c_.StartTransaction();
  }

  void Row(DemoTable table, const std::vector<Variant>& values) override {
    Insert& ins = Statement(table, values);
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
  using Key = std::pair<DemoTable, std::uint64_t>;

  // A row's shape: four bits per value, its type (VarType has eight).
  static std::uint64_t ShapeOf(const std::vector<Variant>& values) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < values.size() && i < 16; ++i)
      key |= static_cast<std::uint64_t>(values[i].Type()) << (4 * i);
    return key;
  }

  Insert& Statement(DemoTable table, const std::vector<Variant>& values) {
    if (values.size() > 16) throw EListError("A demo table has more columns than a row shape holds");
    const Key key{table, ShapeOf(values)};
    auto it = inserts_.find(key);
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
    return inserts_.emplace(key, std::move(ins)).first->second;
  }

  dbe::Connection& c_;
  std::int64_t every_;
  std::int64_t pending_ = 0;
  std::map<Key, Insert> inserts_;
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
