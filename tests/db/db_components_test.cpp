// The database component: aliases, parameter lists, adoption of the host's
// handle, own login and its after-connect event; data sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/DataSet.h"
#include "db_fixture.h"
#include "dbe/Routines.h"

using namespace korva;
using namespace korva::db;
using korva::db::testing::ErrorOf;
using korva::db::testing::HostDb;

// Checks how a database component gets its connection, either by adopting the host's handle or by
// logging in from its own parameters, and what that means for the queries on it. The fixture hands
// each test a component that has already adopted the host's connection, so the tests of an own
// login close it first. Queries reach the component by its alias, count as its data sets while
// open, and are closed when it lets go of the connection. The host's connection stays open beside
// it and serves to check the outcome. The last test records what a data source passes on to its
// links.
TEST_F(HostDb, QueriesFindTheirDatabaseByAliasIgnoringCase) {
  for (const char* alias : {"Data_Base", "data_base", "DATA_BASE"}) {
    TQuery q;
    q.SetDatabaseName(alias);
    q.SQL().Add("SELECT COUNT(*) N FROM KORVA_VEN.ROMANEIO");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 4) << alias;
  }
  TQuery q;
  q.SetDatabaseName("Outra_Base");
  q.SQL().Add("SELECT 1 FROM DUAL");
  // The message has to name the alias, so that a mistyped name can be found.
  EXPECT_NE(ErrorOf([&] { q.Open(); }).find("Outra_Base"), std::string::npos);
}

TEST_F(HostDb, ParamsAreReplacedWholeAndSearchedIgnoringCase) {
  // The fixture's component is connected, and the parameters can be changed only while it is
  // detached.
  database->SetHandle(nullptr);
  database->Params().Add("SERVER NAME=dev");
  database->Params().Add("OPEN MODE=READ/WRITE");
  // SetText replaces the list, so of five lines only these three remain and SERVER NAME is gone.
  database->Params().SetText("LANGUAGE=2\r\nDEFAULT COMPANY=5\r\nSQL=a=b\r\n");
  EXPECT_EQ(database->Params().Count(), 3);
  EXPECT_EQ(database->Params().Values("language"), "2");
  EXPECT_EQ(database->Params().Values("Default Company"), "5");
  // The first equals sign ends the name; later ones belong to the value.
  EXPECT_EQ(database->Params().Values("sql"), "a=b");
  EXPECT_EQ(database->Params().Values("SERVER NAME"), "");
  database->Params().SetText("");
  EXPECT_EQ(database->Params().Count(), 0);

  // Only a detached component takes a new list.
  database->SetHandle(host->Handle());
  EXPECT_EQ(ErrorOf([&] { database->Params().SetText("LANGUAGE=3"); }),
            "Cannot change the parameters of an open database (Data_Base)");
  // The refused text must not leave a part of itself in the list.
  EXPECT_EQ(database->Params().Count(), 0);
}

TEST_F(HostDb, AdoptingClosesFirstAndChecksTheHandle) {
  TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().SetText("SELECT NUMERO FROM KORVA_VEN.ROMANEIO");
  q.Open();
  ASSERT_TRUE(q.Active());
  EXPECT_EQ(database->DataSetCount(), 1);

  database->SetHandle(host->Handle());  // adopting again closes the component first
  EXPECT_FALSE(q.Active());
  EXPECT_TRUE(database->Connected());
  EXPECT_TRUE(database->Adopted());

  // A second connection to the same file, but under another session name than the component's.
  auto reports = dbe::Connection::Open(path, dbe::ConnectOptions{"Relatorios", "KORVA", true});
  EXPECT_EQ(ErrorOf([&] { database->SetHandle(reports->Handle()); }),
            "O handle de conexão pertence à sessão 'Relatorios', não à 'Default'");
  // The component was connected before the call. A refused handle still costs it the old
  // connection, since that is released first.
  EXPECT_FALSE(database->Connected());

  // The address of a plain int stands for a handle that belongs to no open connection; it must
  // bring an error message.
  int bogus = 0;
  EXPECT_EQ(ErrorOf([&] { database->SetHandle(reinterpret_cast<dbe::DBHandle>(&bogus)); }),
            "Handle de conexão inválido: não é o handle de uma conexão aberta");
  EXPECT_FALSE(database->Connected());

  // The session name is set before the handle because adoption compares the two.
  database->SetSessionName("Relatorios");
  database->SetHandle(reports->Handle());
  EXPECT_TRUE(database->Connected());
}

TEST_F(HostDb, ReleasingOrFreeingNeverClosesTheHostsConnection) {
  TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().SetText("SELECT NUMERO FROM KORVA_VEN.ROMANEIO");
  q.Open();
  database->SetHandle(nullptr);
  EXPECT_FALSE(database->Connected());
  EXPECT_FALSE(q.Active());
  // Asked through the host, this shows that its connection still works after the component let go.
  EXPECT_EQ(host->QueryValue("SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO").ToFloat(), 4);

  database->SetHandle(host->Handle());
  database->Close();
  EXPECT_TRUE(dbe::Connection::IsOpenHandle(host->Handle()));
  // Close gave the handle up, so it is adopted again to test freeing the component as well.
  database->SetHandle(host->Handle());
  database.reset();
  EXPECT_TRUE(dbe::Connection::IsOpenHandle(host->Handle()));
  EXPECT_EQ(host->QueryValue("SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO").ToFloat(), 4);
}

TEST_F(HostDb, AfterConnectRunsOnlyAfterAnOwnLogin) {
  int connects = 0;
  // The handler finds the component by its alias, so the component must already count as connected
  // when the event runs. A second login started by this query would show in the count.
  database->AfterConnect = [&](TDatabase* sender) {
    ++connects;
    EXPECT_EQ(sender, database.get());
    // The session is usable from the handler.
    TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/RR'");
    q.ExecSQL();
  };
  database->SetHandle(host->Handle());
  EXPECT_EQ(connects, 0);

  database->Close();
  // SERVER NAME carries the path of the database file, here the same file the host has open.
  database->Params().SetText("SERVER NAME=" + path + "\r\nUSER NAME=vendas\r\nPASSWORD=x\r\n");
  // A query on a closed component makes it log in by itself.
  TQuery q;
  q.SetDatabaseName("DATA_BASE");
  q.SQL().Add("SELECT USER U, TO_CHAR(SAIDA) S FROM KORVA_VEN.ROMANEIO WHERE NUMERO = 1");
  q.Open();
  EXPECT_EQ(connects, 1);
  EXPECT_FALSE(database->Adopted());
  EXPECT_EQ(q.FieldByName("U").AsString(), "VENDAS");
  // 1 March 2024 appears as 01/03/24 only if the handler's ALTER SESSION ran on the same
  // connection before the query did.
  EXPECT_EQ(q.FieldByName("S").AsString(), "01/03/24");
  q.Close();
  database->Close();
  EXPECT_TRUE(dbe::Connection::IsOpenHandle(host->Handle()));
}

TEST_F(HostDb, AFailingAfterConnectLeavesTheLoginInPlace) {
  database->Close();
  database->Params().SetText("SERVER NAME=" + path);
  database->AfterConnect = [](TDatabase*) { throw EDatabaseError("ORA-01979: missing or invalid password for role 'KORVA_USER'"); };
  EXPECT_EQ(ErrorOf([&] { database->Open(); }).substr(0, 9), "ORA-01979");
  // An exception from Open does not mean there is no connection: the login came before the
  // handler, and it stays.
  EXPECT_TRUE(database->Connected());
}

TEST_F(HostDb, OwnLoginWithoutAFileNameFails) {
  database->Close();
  database->Params().SetText("USER NAME=x");
  EXPECT_NE(ErrorOf([&] { database->Open(); }).find("SERVER NAME"), std::string::npos);
  EXPECT_FALSE(database->Connected());
}

TEST_F(HostDb, OwnLoginNeverMakesOrChangesAFileThatIsNotItsDatabase) {
  database->Close();
  const std::string missing = path + ".falta", empty = path + ".vazio";
  // Creates a file of zero bytes, which exists but holds no database.
  std::ofstream{empty};
  struct Case {
    std::string file;
    const char* shown;
  } const cases[] = {{missing, "does not exist"}, {empty, "is not a Korva database"}};
  for (const auto& c : cases) {
    database->Params().SetText("SERVER NAME=" + c.file);
    const std::string message = ErrorOf([&] { database->Open(); });
    EXPECT_NE(message.find(c.file), std::string::npos) << message;
    EXPECT_NE(message.find(c.shown), std::string::npos) << message;
    EXPECT_FALSE(database->Connected());
  }
  // The failed login must not leave a new file behind, nor write anything into the empty one.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(std::filesystem::file_size(empty), 0u);
  // The fixture removes only its own file, so this one is removed here.
  korva::db::testing::RemoveDb(empty);
}

TEST_F(HostDb, ConfiguredAliasesOpenTheirOwnDatabase) {
  TStringList params;
  params.Add("SERVER NAME=" + path);
  // No component carries this alias. The session opens the database from the stored parameters,
  // and the name is spelt in a different case at each use.
  Session().AddAlias("Arquivo_Morto", params);
  TQuery q;
  q.SetDatabaseName("arquivo_morto");
  q.SQL().Add("SELECT COUNT(*) N FROM KORVA_VEN.ROMANEIO");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 4);
  q.Close();
  // The alias was added to the session, not to the fixture, so TearDown would not take it away.
  Session().DeleteAlias("ARQUIVO_MORTO");
  EXPECT_FALSE(Session().IsAlias("Arquivo_Morto"));
}

TEST_F(HostDb, CloseDataSetsClosesEveryQueryOfTheDatabase) {
  TQuery a, b, other;
  for (TQuery* q : {&a, &b}) {
    q->SetDatabaseName("Data_Base");
    q->SQL().Add("SELECT NUMERO FROM KORVA_VEN.ROMANEIO");
    q->Open();
  }
  EXPECT_EQ(database->DataSetCount(), 2);
  database->CloseDataSets();
  EXPECT_FALSE(a.Active());
  EXPECT_FALSE(b.Active());
  // Only the queries close; the connection remains for further use.
  EXPECT_TRUE(database->Connected());
  EXPECT_EQ(database->DataSetCount(), 0);
}

TEST_F(HostDb, ADatabaseFreedUnderOpenQueriesClosesThem) {
  // Held by pointer so that the query can outlive the database and then be destroyed without it.
  auto q = std::make_unique<TQuery>();
  q->SetDatabaseName("Data_Base");
  q->SQL().Add("SELECT NUMERO FROM KORVA_VEN.ROMANEIO");
  q->Open();
  database.reset();
  EXPECT_FALSE(q->Active());
  q.reset();
}

namespace {

// Writes each notification down as a short word, so that a test can compare both their kind and
// their order. A record change without a field is noted as "?".
struct RecordingLink : TDataLink {
  std::vector<std::string> events;
  void ActiveChanged() override { events.push_back("active"); }
  void DataSetChanged() override { events.push_back("changed"); }
  void RecordChanged(TField* f) override { events.push_back("field " + (f ? f->FieldName() : std::string("?"))); }
  void EditingChanged() override { events.push_back("editing"); }
};

}  // namespace

TEST_F(HostDb, DataSourcesTellTheirLinksWhatHappens) {
  TQuery q;
  q.SetDatabaseName("Data_Base");
  // Without cached updates Edit is refused, and there would be no editing events to record.
  q.SetCachedUpdates(true);
  q.SQL().Add("SELECT NUMERO, PLACA FROM KORVA_VEN.ROMANEIO ORDER BY NUMERO");
  TDataSource ds;
  ds.SetDataSet(&q);
  RecordingLink link;
  link.SetDataSource(&ds);
  // Attaching the link may notify it already; the record starts after that.
  link.events.clear();

  q.Open();
  q.Next();
  q.Edit();
  q.FieldByName("PLACA").SetAsString("NOVA123");
  q.Post();
  q.Close();
  // One event for each step: Open gives "active", Next "changed", Edit "editing", the assignment
  // "field PLACA", Post "editing" again, and Close "active".
  EXPECT_EQ(link.events, (std::vector<std::string>{"active", "changed", "editing", "field PLACA", "editing", "active"}));
  EXPECT_EQ(ds.State(), dsInactive);

  link.events.clear();
  // Switching the source off looks like a closing to its links, and the Open that follows does not
  // reach them.
  ds.SetEnabled(false);
  q.Open();
  EXPECT_EQ(link.events, (std::vector<std::string>{"active"}));  // only the switch itself
  ds.SetEnabled(true);

  link.events.clear();
  q.DisableControls();
  q.Next();
  q.Next();
  EXPECT_TRUE(link.events.empty());
  // The two moves made while the controls were disabled arrive as a single "changed".
  q.EnableControls();
  EXPECT_EQ(link.events, (std::vector<std::string>{"changed"}));
}
