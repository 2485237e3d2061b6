// The embedded engine: addresses, values, locks, refusals, transactions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "data/engine.h"
#include "data/error.h"
#include "data/recordset.h"
#include "data/schema.h"
#include "tests/data/support.h"

namespace tarvik::data {
namespace {

using tests::ErrorOf;
using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;

bool Begins(const std::string& text, std::string_view front) { return text.substr(0, front.size()) == front; }

Value Single(Connection& connection, std::string_view text) {
  const Rows rows = connection.Select(text);
  return rows.rows.at(0).at(0);
}

// One base in memory with one table, as most of these tests need it.
class SqliteMemory : public testing::Test {
 protected:
  SqliteMemory() : base_(OpenBase("sqlite::memory:")), connection_(base_->Connect()) {
    connection_->Execute("CREATE TABLE t (n INTEGER, r REAL, x TEXT, d DATE, f SMALLINT)");
  }
  EngineConnection& db() { return *connection_; }

  std::unique_ptr<Base> base_;
  std::unique_ptr<EngineConnection> connection_;
};

// --- Addresses ---------------------------------------------------------------------------------

TEST(Addresses, OfNoEngineAreRefused) {
  EXPECT_EQ(ErrorOf([] { OpenBase("mysql://ana:secreto@casa/base"); }),
            "Este programa no incluye el motor de base mysql");
  for (const char* address : {"", "almacen.db", ":memory:"}) {
    EXPECT_EQ(ErrorOf([&] { OpenBase(address); }),
              "La dirección de la base no dice su motor; por ejemplo, sqlite:almacen.db");
  }
  EXPECT_EQ(ErrorOf([] { OpenBase("sqlite:"); }),
            "La dirección de la base no dice el archivo; por ejemplo, sqlite:almacen.db");
  EXPECT_EQ(ErrorOf([] { OpenBase(std::string_view("sqlite:a\0b", 10)); }),
            "La ruta de la base contiene un carácter nulo");
}

TEST(Addresses, AMissingFileIsCreatedAndAMissingFolderIsNot) {
  const TempFolder folder;
  const std::string file = folder.File("almacén nuevo.db");
  const auto base = OpenBase("sqlite:" + file);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(base->Address(), "sqlite:" + file);
  EXPECT_EQ(base->Connect()->Kind(), Dialect::Sqlite);

  const std::string missing = folder.File("no/hay/almacen.db");
  const std::string error = ErrorOf([&] { OpenBase("sqlite:" + missing); });
  EXPECT_EQ(error, "No se puede abrir la base " + missing + ": no existe la carpeta");
  EXPECT_FALSE(std::filesystem::exists(folder.File("no")));
}

TEST(Addresses, AFolderIsNoBase) {
  const TempFolder folder;
  const std::string error = ErrorOf([&] { OpenBase("sqlite:" + folder.Path().string()); });
  EXPECT_TRUE(Begins(error, "No se puede abrir la base " + folder.Path().string() + ": ")) << error;
}

TEST(Addresses, AFileThatIsNoBaseIsRefusedAndStaysAsItIs) {
  const TempFolder folder;
  for (const std::string& text : {std::string("x"), std::string("hola"), std::string(5000, 'x')}) {
    const std::string file = folder.File("carta.txt");
    WriteFile(file, text);
    EXPECT_EQ(ErrorOf([&] { OpenBase("sqlite:" + file); }), "El archivo no es una base de datos: " + file);
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "nothing beside it";
  }
}

TEST(Addresses, ARelativePathHoldsWhenTheProcessMoves) {
  const TempFolder folder;
  const TempFolder elsewhere;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  const auto base = OpenBase("sqlite:relativa.db");
  std::filesystem::current_path(elsewhere.Path());
  EXPECT_EQ(ErrorOf([&] { base->Connect()->Execute("CREATE TABLE t (a)"); }), "no error");
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::exists(folder.File("relativa.db")));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
}

TEST(Addresses, APathIsNeverReadAsAnythingElse) {
  const TempFolder folder;
  const std::string file = folder.File("file:raro?mode=memory");
  OpenBase("sqlite:" + file)->Connect()->Execute("CREATE TABLE t (a)");
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(Addresses, ConnectionsOutliveTheirBase) {
  const TempFolder folder;
  auto base = OpenBase("sqlite:" + folder.File("a.db"));
  const auto connection = base->Connect();
  base.reset();
  EXPECT_EQ(Single(*connection, "SELECT 1"), Value(1));
}

// --- How a base is opened ----------------------------------------------------------------------

TEST(Opening, OursIsSafeOnPowerLossAndReadableWhileWritten) {
  const TempFolder folder;
  const auto connection = OpenBase("sqlite:" + folder.File("a.db"))->Connect();
  EXPECT_EQ(Single(*connection, "SELECT * FROM pragma_journal_mode"), Value("wal"));
  EXPECT_EQ(connection->Run("PRAGMA synchronous", {}).rows.at(0).at(0), Value(2));
  EXPECT_EQ(connection->Run("PRAGMA foreign_keys", {}).rows.at(0).at(0), Value(1));
}

TEST(Opening, AForeignBaseIsNotConverted) {
  const TempFolder folder;
  const std::string file = folder.File("ajena.db");
  {
    const auto connection = OpenBase("sqlite:" + file)->Connect();
    connection->Execute("PRAGMA journal_mode = DELETE");
    connection->Execute("CREATE TABLE de_otros (a)");
  }
  const std::string before = ReadFile(file);
  OpenBase("sqlite:" + file)->Connect()->Select("SELECT * FROM de_otros");
  EXPECT_EQ(ReadFile(file), before);
}

TEST(Opening, AReadOnlyFileIsReadAndRefusesToBeWritten) {
  const TempFolder folder;
  const std::string file = folder.File("lectura.db");
  {
    const auto connection = OpenBase("sqlite:" + file)->Connect();
    PrepareSchema(*connection);
    connection->Execute("INSERT INTO prods (articulo) VALUES ('A1')");
  }
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
  // The administrator may write any file: the test is made as nobody in particular.
  const bool administrator = ::geteuid() == 0;
  if (administrator) {
    ASSERT_EQ(::seteuid(65534), 0);
  }
  std::string read;
  std::string written;
  std::string prepared;
  const std::string opened = ErrorOf([&] {
    const auto connection = OpenBase("sqlite:" + file)->Connect();
    read = ToText(Single(*connection, "SELECT articulo FROM prods"));
    written = ErrorOf([&] { connection->Execute("INSERT INTO prods (articulo) VALUES ('A2')"); });
    prepared = ErrorOf([&] { PrepareSchema(*connection); });
  });
  if (administrator) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  EXPECT_EQ(opened, "no error");
  EXPECT_EQ(read, "A1");
  EXPECT_EQ(written, "La base es de sólo lectura: attempt to write a readonly database");
  EXPECT_EQ(prepared, "no error") << "a base that lacks nothing is not written to";
}

TEST(Opening, AFileWithoutPermissionIsRefused) {
  const TempFolder folder;
  const std::string file = folder.File("cerrada.db");
  OpenBase("sqlite:" + file);
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  const bool administrator = ::geteuid() == 0;
  if (administrator) {
    ASSERT_EQ(::seteuid(65534), 0);
  }
  const std::string error = ErrorOf([&] { OpenBase("sqlite:" + file); });
  if (administrator) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  EXPECT_EQ(error, "No se puede abrir la base " + file + ": no hay permiso");
}

TEST(Opening, ConnectionsOfAMemoryBaseShareItAndOtherBasesDoNot) {
  const auto base = OpenBase("sqlite::memory:");
  EXPECT_EQ(base->Address(), "sqlite::memory:");
  base->Connect()->Execute("CREATE TABLE t (a)");
  const auto one = base->Connect();
  const auto other = base->Connect();
  one->Execute("INSERT INTO t VALUES (1)");
  EXPECT_EQ(Single(*other, "SELECT count(*) FROM t"), Value(1));
  EXPECT_TRUE(OpenBase("sqlite::memory:")->Connect()->Columns("t").empty());
}

TEST(Opening, AMemoryBaseLivesAsLongAsItsConnections) {
  auto base = OpenBase("sqlite::memory:");
  const auto connection = base->Connect();
  connection->Execute("CREATE TABLE t (a)");
  base.reset();
  EXPECT_EQ(connection->Columns("t").size(), 1U);
}

TEST(Closing, EveryLaterUseIsRefused) {
  const TempFolder folder;
  const std::string file = folder.File("a.db");
  const auto connection = OpenBase("sqlite:" + file)->Connect();
  connection->Execute("CREATE TABLE t (a)");
  connection->Register("P", [](EngineConnection&, const std::vector<std::string>&) {});
  connection->Begin();
  connection->Execute("INSERT INTO t VALUES (1)");
  connection->Close();
  const std::string reason = "La base está cerrada";
  EXPECT_EQ(ErrorOf([&] { connection->Select("SELECT 1"); }), reason);
  EXPECT_EQ(ErrorOf([&] { connection->Execute("SELECT 1"); }), reason);
  EXPECT_EQ(ErrorOf([&] { connection->Execute("exec P"); }), reason);
  EXPECT_EQ(ErrorOf([&] { connection->Run("SELECT ?", {1}); }), reason);
  EXPECT_EQ(ErrorOf([&] { connection->Columns("t"); }), reason);
  EXPECT_EQ(ErrorOf([&] { connection->Begin(); }), reason);
  EXPECT_EQ(ErrorOf([&] { connection->Commit(); }), reason);
  connection->Rollback();
  connection->Close();
  EXPECT_EQ(Single(*OpenBase("sqlite:" + file)->Connect(), "SELECT count(*) FROM t"), Value(0))
      << "what was not committed is gone";
  EXPECT_FALSE(std::filesystem::exists(file + "-wal")) << "the file is let go of";
}

// --- Values ------------------------------------------------------------------------------------

TEST_F(SqliteMemory, ValuesComeBackByWhatIsStored) {
  db().Run("INSERT INTO t VALUES (?, ?, ?, ?, ?)", {7, 2.5, "Ñandú", Date{2024, 3, 5}, true});
  const Rows rows = db().Select("SELECT * FROM t");
  EXPECT_EQ(rows.columns, (std::vector<std::string>{"n", "r", "x", "d", "f"}));
  EXPECT_EQ(rows.rows.at(0), (std::vector<Value>{7, 2.5, "Ñandú", Date{2024, 3, 5}, 1}));
}

TEST_F(SqliteMemory, ANumberColumnGivesADoubleForAWholeNumberToo) {
  db().Execute("INSERT INTO t (r) VALUES (5)");
  EXPECT_EQ(Single(db(), "SELECT r FROM t"), Value(5.0));
}

TEST_F(SqliteMemory, NullsComeBackAsNull) {
  db().Run("INSERT INTO t VALUES (?, ?, ?, ?, ?)", {Value(), Value(), Value(), Value(), Value()});
  const Rows rows = db().Select("SELECT * FROM t");
  EXPECT_EQ(rows.rows.at(0), std::vector<Value>(5));
}

TEST_F(SqliteMemory, DateColumnsHoldDatesTimesAndWhatIsNeither) {
  const DateTime when{{2024, 3, 5}, {14, 3, 22}};
  for (const Value& value :
       {Value("2024-03-05"), Value(when), Value("pronto"), Value("2024-13-45"), Value("")}) {
    db().Run("INSERT INTO t (d) VALUES (?)", {value});
  }
  Recordset records(db().Select("SELECT d FROM t ORDER BY rowid"));
  for (const Value& expected :
       {Value(Date{2024, 3, 5}), Value(when), Value("pronto"), Value("2024-13-45"), Value("")}) {
    EXPECT_EQ(records.Fields("d"), expected);
    records.MoveNext();
  }
  EXPECT_EQ(Single(db(), "SELECT count(*) FROM t WHERE d = '2024-03-05'"), Value(1))
      << "stored as plain text";
  EXPECT_EQ(Single(db(), "SELECT count(*) FROM t WHERE d = '2024-03-05 14:03:22'"), Value(1));
}

TEST_F(SqliteMemory, ATextColumnIsNoDateWhateverItHolds) {
  db().Execute("INSERT INTO t (x) VALUES ('2024-03-05')");
  EXPECT_EQ(Single(db(), "SELECT x FROM t"), Value("2024-03-05"));
}

TEST_F(SqliteMemory, TextInANumberColumnStaysText) {
  db().Execute("INSERT INTO t (r, n) VALUES ('mucho', 'poco')");
  const Rows rows = db().Select("SELECT r, n FROM t");
  EXPECT_EQ(rows.rows.at(0), (std::vector<Value>{"mucho", "poco"}));
}

TEST_F(SqliteMemory, InvalidBytesAreRepairedOnReading) {
  db().Execute("INSERT INTO t (x) VALUES (CAST(x'4361F161' AS TEXT))");
  EXPECT_EQ(Single(db(), "SELECT x FROM t"), Value("Ca\uFFFDa"));
}

TEST_F(SqliteMemory, TextHoldsAnyCharacter) {
  const std::string text = "O'Hara; -- \" /* ? 😀\n";
  db().Run("INSERT INTO t (x) VALUES (?)", {text});
  EXPECT_EQ(Single(db(), "SELECT x FROM t"), Value(text));
  EXPECT_EQ(db().Run("SELECT count(*) FROM t WHERE x = ?", {text}).rows.at(0).at(0), Value(1));
}

// --- Calls -------------------------------------------------------------------------------------

TEST_F(SqliteMemory, SelectTakesOnlyASelect) {
  for (const char* text :
       {"DELETE FROM t", "WITH a AS (SELECT 1) DELETE FROM t", "exec p", "PRAGMA user_version"}) {
    EXPECT_EQ(ErrorOf([&] { db().Select(text); }), "Sólo se puede consultar con una sentencia SELECT")
        << text;
  }
}

TEST_F(SqliteMemory, EveryCallPassesTheGate) {
  db().Execute("INSERT INTO t (n) VALUES (1)");
  const std::string reason = "La sentencia contiene otra detrás de un punto y coma";
  EXPECT_EQ(ErrorOf([&] { db().Select("SELECT 1; DELETE FROM t"); }), reason);
  EXPECT_EQ(ErrorOf([&] { db().Execute("SELECT 1; DELETE FROM t"); }), reason);
  EXPECT_EQ(ErrorOf([&] { db().Run("SELECT 1; DELETE FROM t", {}); }), reason);
  EXPECT_EQ(Single(db(), "SELECT count(*) FROM t"), Value(1));
}

TEST_F(SqliteMemory, ASemicolonAtTheEndIsAllowed) {
  EXPECT_EQ(Single(db(), "SELECT 5 ; "), Value(5));
  EXPECT_EQ(Single(db(), "SELECT 5 ; "), Value(5)) << "the kept statement too";
}

TEST_F(SqliteMemory, NoRowsAreAnOrdinaryAnswer) {
  const Rows rows = db().Select("SELECT n AS Numero FROM t");
  EXPECT_EQ(rows.columns, std::vector<std::string>{"Numero"});
  EXPECT_TRUE(rows.rows.empty());
}

TEST_F(SqliteMemory, ExecuteGivesTheRowsOfASelectAndNoneOfOthers) {
  EXPECT_TRUE(db().Execute("INSERT INTO t (n) VALUES (3)").rows.empty());
  EXPECT_EQ(db().Execute("SELECT n FROM t").rows.size(), 1U);
  EXPECT_EQ(db().Run("UPDATE t SET n = n + 1 RETURNING n", {}).rows.at(0).at(0), Value(4));
}

TEST_F(SqliteMemory, RunWantsAValueForEachMark) {
  EXPECT_EQ(ErrorOf([&] { db().Run("SELECT ?, ?", {1}); }), "La sentencia espera 2 valores y recibió 1");
  EXPECT_EQ(ErrorOf([&] { db().Run("SELECT 1", {1}); }), "La sentencia espera 0 valores y recibió 1");
  EXPECT_EQ(ErrorOf([&] { db().Select("SELECT ?"); }), "La sentencia espera 1 valores y recibió 0");
  EXPECT_EQ(db().Run("SELECT ?, '?'", {"a"}).rows.at(0), (std::vector<Value>{"a", "?"}));
}

TEST_F(SqliteMemory, AKeptStatementKeepsNoValues) {
  db().Run("INSERT INTO t (n, x) VALUES (?, ?)", {1, "uno"});
  EXPECT_NE(ErrorOf([&] { db().Run("INSERT INTO t (n, x) VALUES (?, ?)", {2}); }), "no error");
  db().Run("INSERT INTO t (n, x) VALUES (?, ?)", {2, Value()});
  EXPECT_TRUE(db().Select("SELECT x FROM t WHERE n = 2").rows.at(0).at(0).IsNull());
}

TEST_F(SqliteMemory, AKeptStatementSeesATableThatAnotherConnectionChanged) {
  db().Execute("INSERT INTO t (n) VALUES (1)");
  EXPECT_EQ(db().Select("SELECT * FROM t").columns.size(), 5U);
  base_->Connect()->Execute("ALTER TABLE t ADD COLUMN nueva TEXT");
  const Rows rows = db().Select("SELECT * FROM t");
  EXPECT_EQ(rows.columns.size(), 6U);
  EXPECT_EQ(rows.rows.at(0).size(), 6U);
}

TEST_F(SqliteMemory, MoreStatementsThanAreKept) {
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(Single(db(), "SELECT " + std::to_string(i)), Value(i));
    }
  }
  const std::string blanks(10000, ' ');
  EXPECT_EQ(Single(db(), "SELECT" + blanks + "7"), Value(7));
}

TEST_F(SqliteMemory, NoStatementStaysOpenBehindACall) {
  db().Execute("INSERT INTO t (n) VALUES (1)");
  db().Select("SELECT * FROM t");
  EXPECT_NE(ErrorOf([&] { db().Execute("INSERT INTO t (nada) VALUES (1)"); }), "no error");
  const auto started = std::chrono::steady_clock::now();
  base_->Connect()->Execute("DROP TABLE t");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "a lock was held";
}

TEST_F(SqliteMemory, ColumnsOfATable) {
  db().Execute("CREATE TABLE Otra (Uno INTEGER, DOS TEXT)");
  EXPECT_EQ(db().Columns("OTRA"), (std::vector<std::string>{"uno", "dos"}));
  EXPECT_TRUE(db().Columns("no_hay").empty());
  EXPECT_TRUE(db().Columns("x'); DROP TABLE t; --").empty());
}

TEST_F(SqliteMemory, ADoubleQuotedTextIsANameAndNeverAText) {
  EXPECT_TRUE(
      Begins(ErrorOf([&] { db().Select("SELECT * FROM t WHERE x = \"mal\""); }), "La columna no existe: "));
}

// --- Procedures --------------------------------------------------------------------------------

TEST_F(SqliteMemory, ExecRunsARegisteredProcedure) {
  std::vector<std::string> got;
  db().Register("TKMallaParam", [&](EngineConnection& connection, const std::vector<std::string>& arguments) {
    got = arguments;
    connection.Run("INSERT INTO t (x) VALUES (?)", {arguments.at(0)});
  });
  EXPECT_TRUE(db().Execute("exec tkmallaparam 'O''Hara','M1'").rows.empty());
  EXPECT_EQ(got, (std::vector<std::string>{"O'Hara", "M1"}));
  EXPECT_EQ(Single(db(), "SELECT x FROM t"), Value("O'Hara"));
}

TEST_F(SqliteMemory, ALaterProcedureReplacesOneOfTheSameName) {
  int called = 0;
  db().Register("Uno", [&](EngineConnection& connection, const std::vector<std::string>&) {
    connection.Register("UNO", [&](EngineConnection&, const std::vector<std::string>&) { called = 2; });
    called = 1;
  });
  db().Execute("exec uno");
  EXPECT_EQ(called, 1);
  db().Execute("exec uno");
  EXPECT_EQ(called, 2);
}

TEST_F(SqliteMemory, ExecOfAnUnknownProcedureIsAnError) {
  EXPECT_EQ(ErrorOf([&] { db().Execute("exec NoHay 'a'"); }), "No existe el procedimiento NoHay");
  db().Register("Falla",
                [](EngineConnection&, const std::vector<std::string>&) { throw Error("no se pudo"); });
  EXPECT_EQ(ErrorOf([&] { db().Execute("exec Falla"); }), "no se pudo");
}

// --- Errors ------------------------------------------------------------------------------------

TEST_F(SqliteMemory, ErrorsAreToldInSpanishWithTheEnginesOwnText) {
  EXPECT_EQ(ErrorOf([&] { db().Select("SELECT * FROM nada"); }), "La tabla no existe: no such table: nada");
  EXPECT_EQ(ErrorOf([&] { db().Select("SELECT nada FROM t"); }),
            "La columna no existe: no such column: nada");
  EXPECT_EQ(ErrorOf([&] { db().Execute("INSERT INTO t (nada) VALUES (1)"); }),
            "La columna no existe: table t has no column named nada");
  EXPECT_EQ(ErrorOf([&] { db().Execute("SELEC 1"); }),
            "La base rechazó la sentencia: near \"SELEC\": syntax error");
}

TEST_F(SqliteMemory, BrokenRulesAreTold) {
  db().Execute("CREATE TABLE padre (p INTEGER PRIMARY KEY)");
  db().Execute(
      "CREATE TABLE hijo (h TEXT NOT NULL PRIMARY KEY, p INTEGER REFERENCES padre (p), "
      "c INTEGER CHECK (c > 0))");
  db().Execute("INSERT INTO padre VALUES (1)");
  db().Execute("INSERT INTO hijo VALUES ('a', 1, 1)");
  EXPECT_EQ(
      ErrorOf([&] { db().Execute("INSERT INTO hijo VALUES ('b', 9, 1)"); }),
      "El registro depende de otro que no existe o del que otros dependen: FOREIGN KEY constraint failed");
  EXPECT_EQ(
      ErrorOf([&] { db().Execute("DELETE FROM padre"); }),
      "El registro depende de otro que no existe o del que otros dependen: FOREIGN KEY constraint failed");
  EXPECT_EQ(ErrorOf([&] { db().Execute("INSERT INTO hijo VALUES ('a', 1, 1)"); }),
            "Ya existe un registro con esa clave: UNIQUE constraint failed: hijo.h");
  EXPECT_EQ(ErrorOf([&] { db().Execute("INSERT INTO padre VALUES (1)"); }),
            "Ya existe un registro con esa clave: UNIQUE constraint failed: padre.p");
  EXPECT_EQ(ErrorOf([&] { db().Execute("INSERT INTO hijo VALUES (NULL, 1, 1)"); }),
            "Falta un dato obligatorio: NOT NULL constraint failed: hijo.h");
  EXPECT_TRUE(Begins(ErrorOf([&] { db().Execute("INSERT INTO hijo VALUES ('c', 1, 0)"); }),
                     "El registro no cumple una regla de la base: "));
  EXPECT_EQ(ErrorOf([&] { db().Execute("INSERT INTO padre VALUES ('texto')"); }),
            "El dato no es del tipo de la columna: datatype mismatch");
}

TEST_F(SqliteMemory, TheStatementStandsInTheContext) {
  try {
    db().Run("INSERT INTO nada VALUES (?)", {"secreto"});
    FAIL();
  } catch (const Error& error) {
    ASSERT_EQ(error.Context().size(), 1U);
    EXPECT_EQ(error.Context()[0].first, "sentencia");
    EXPECT_EQ(error.Context()[0].second, "INSERT INTO nada VALUES (?)");
  }
}

TEST_F(SqliteMemory, AFullBaseIsTold) {
  db().Execute("PRAGMA max_page_count = 4");
  EXPECT_EQ(ErrorOf([&] { db().Run("INSERT INTO t (x) VALUES (?)", {std::string(100000, 'x')}); }),
            "El disco está lleno: database or disk is full");
  EXPECT_EQ(Single(db(), "SELECT count(*) FROM t"), Value(0));
}

TEST(FileErrors, ARemovedFileIsToldAndNotWrittenBehindItsBack) {
  const TempFolder folder;
  const std::string file = folder.File("a.db");
  const auto connection = OpenBase("sqlite:" + file)->Connect();
  connection->Execute("CREATE TABLE t (a)");
  std::filesystem::remove(file);
  const std::string reason = "El archivo de la base fue movido o borrado: " + file;
  EXPECT_EQ(ErrorOf([&] { connection->Execute("INSERT INTO t VALUES (1)"); }), reason);
  EXPECT_EQ(ErrorOf([&] { connection->Select("SELECT * FROM t"); }), reason);
  EXPECT_EQ(ErrorOf([&] { connection->Begin(); }), reason);
}

TEST(FileErrors, ADamagedBaseIsTold) {
  const TempFolder folder;
  const std::string file = folder.File("a.db");
  {
    const auto connection = OpenBase("sqlite:" + file)->Connect();
    connection->Execute("CREATE TABLE t (a)");
    for (int i = 0; i < 200; ++i) connection->Run("INSERT INTO t VALUES (?)", {std::string(200, 'x')});
  }
  std::string bytes = ReadFile(file);
  ASSERT_GT(bytes.size(), 3U * 4096U);
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x55';
  WriteFile(file, bytes);
  const auto connection = OpenBase("sqlite:" + file)->Connect();
  EXPECT_TRUE(Begins(ErrorOf([&] { connection->Select("SELECT * FROM t"); }), "La base está dañada: "));
}

// --- Transactions and other connections --------------------------------------------------------

TEST(Transactions, HoldWholeOrNotAtAll) {
  const TempFolder folder;
  const auto base = OpenBase("sqlite:" + folder.File("a.db"));
  const auto connection = base->Connect();
  const auto other = base->Connect();
  connection->Execute("CREATE TABLE t (a)");
  {
    Transaction transaction(*connection);
    connection->Execute("INSERT INTO t VALUES (1)");
    EXPECT_EQ(Single(*other, "SELECT count(*) FROM t"), Value(0)) << "others read on and see nothing yet";
  }
  EXPECT_EQ(Single(*connection, "SELECT count(*) FROM t"), Value(0));
  {
    Transaction transaction(*connection);
    connection->Execute("INSERT INTO t VALUES (1)");
    connection->Execute("INSERT INTO t VALUES (2)");
    transaction.Commit();
  }
  EXPECT_EQ(Single(*other, "SELECT count(*) FROM t"), Value(2));
}

TEST(Transactions, InMemoryToo) {
  const auto connection = OpenBase("sqlite::memory:")->Connect();
  connection->Execute("CREATE TABLE t (a)");
  try {
    Transaction transaction(*connection);
    connection->Execute("INSERT INTO t VALUES (1)");
    connection->Execute("INSERT INTO nada VALUES (1)");
  } catch (const Error&) {
  }
  EXPECT_EQ(Single(*connection, "SELECT count(*) FROM t"), Value(0));
}

TEST(Transactions, DoNotNestAndEndOnce) {
  const auto connection = OpenBase("sqlite::memory:")->Connect();
  EXPECT_EQ(ErrorOf([&] { connection->Commit(); }), "No hay una transacción abierta");
  connection->Rollback();
  connection->Begin();
  EXPECT_EQ(ErrorOf([&] { connection->Begin(); }), "Ya hay una transacción abierta");
  connection->Commit();
  EXPECT_EQ(ErrorOf([&] { connection->Commit(); }), "No hay una transacción abierta");
}

TEST(OtherConnections, SeeWhatIsCommittedAtOnce) {
  const TempFolder folder;
  const auto base = OpenBase("sqlite:" + folder.File("a.db"));
  const auto one = base->Connect();
  const auto other = OpenBase("sqlite:" + folder.File("a.db"))->Connect();
  one->Execute("CREATE TABLE t (a)");
  for (int i = 1; i <= 3; ++i) {
    one->Run("INSERT INTO t VALUES (?)", {i});
    EXPECT_EQ(Single(*other, "SELECT max(a) FROM t"), Value(i));
  }
}

TEST(OtherConnections, AWriterWaitsForAnother) {
  const TempFolder folder;
  const auto base = OpenBase("sqlite:" + folder.File("a.db"));
  const auto one = base->Connect();
  one->Execute("CREATE TABLE t (a)");
  one->Begin();
  one->Execute("INSERT INTO t VALUES (1)");
  std::string waited;
  std::thread second([&] {
    const auto other = base->Connect();
    waited = ErrorOf([&] { other->Execute("INSERT INTO t VALUES (2)"); });
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  one->Commit();
  second.join();
  EXPECT_EQ(waited, "no error");
  EXPECT_EQ(Single(*one, "SELECT count(*) FROM t"), Value(2));
}

TEST(OtherConnections, ABaseThatStaysBusyIsTold) {
  const TempFolder folder;
  const auto base = OpenBase("sqlite:" + folder.File("a.db"));
  const auto one = base->Connect();
  const auto other = base->Connect();
  one->Execute("CREATE TABLE t (a)");
  one->Begin();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { other->Begin(); }), "La base está ocupada por otro proceso: database is locked");
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  one->Rollback();
  EXPECT_EQ(ErrorOf([&] { other->Execute("INSERT INTO t VALUES (1)"); }), "no error");
}

TEST(OtherConnections, ManyWritersLoseNothing) {
  const TempFolder folder;
  const auto base = OpenBase("sqlite:" + folder.File("a.db"));
  base->Connect()->Execute("CREATE TABLE s (v INTEGER)");
  base->Connect()->Execute("INSERT INTO s VALUES (0)");
  std::vector<std::thread> threads;
  std::vector<std::string> errors(4);
  for (std::string& error : errors) {
    threads.emplace_back([&] {
      error = ErrorOf([&] {
        const auto connection = base->Connect();
        for (int i = 0; i < 25; ++i) connection->Run("UPDATE s SET v = v + 1 RETURNING v", {});
      });
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& error : errors) EXPECT_EQ(error, "no error");
  EXPECT_EQ(Single(*base->Connect(), "SELECT v FROM s"), Value(100));
}

TEST(OtherConnections, ManyOpenANewFileAtOnce) {
  const TempFolder folder;
  std::vector<std::thread> threads;
  std::vector<std::string> errors(6);
  for (std::string& error : errors) {
    threads.emplace_back([&] {
      error = ErrorOf([&] { PrepareSchema(*OpenBase("sqlite:" + folder.File("a.db"))->Connect()); });
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& error : errors) EXPECT_EQ(error, "no error");
  const auto connection = OpenBase("sqlite:" + folder.File("a.db"))->Connect();
  EXPECT_EQ(Single(*connection, "SELECT count(*) FROM version_esquema"), Value(1));
}

}  // namespace
}  // namespace tarvik::data
