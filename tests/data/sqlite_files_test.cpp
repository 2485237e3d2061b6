// The embedded engine and its files: addresses, opening, closing, and files that disappear or are damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "data/engine.h"
#include "data/error.h"
#include "data/schema.h"
#include "tests/data/sqlite.h"
#include "tests/data/support.h"

namespace tarvik::data {
namespace {

using tests::Begins;
using tests::ErrorOf;
using tests::ReadFile;
using tests::Single;
using tests::TempFolder;
using tests::WriteFile;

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

}  // namespace
}  // namespace tarvik::data
