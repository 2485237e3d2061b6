// The engine for many stations: a server's base over its C library, which is seen by the .cpp alone.
// It makes no tables: see data/schema.h.
#pragma once

#include <memory>
#include <string_view>

#include "data/engine.h"

namespace tarvik::data {

inline constexpr std::string_view kPostgresqlScheme = "postgresql:";

// For an address that begins with kPostgresqlScheme, as the server's own tools read it:
//   postgresql://ana:secreto@servidor/tienda
//   postgresql:///tienda?host=/run/postgresql
// otherwise as OpenBase(). The base must be there; its tables are made by PrepareSchema().
//
// Throws Error for an address that can't be understood, and for a server or a base that does not open; no
// text that is thrown or shown holds a password.
//
// A connection that was lost is made again, but never in the middle of a transaction. A SELECT is then
// asked once more; a statement that changes something throws Error, since nobody knows whether it was
// carried out. A server that does not answer is not asked again for some seconds: statements throw at once.
std::unique_ptr<Base> OpenPostgresql(std::string_view address);

}  // namespace tarvik::data
