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
// A connection that the server has lost is made again by the next statement outside a transaction; the
// statement that noticed fails, since nobody knows whether it was carried out.
std::unique_ptr<Base> OpenPostgresql(std::string_view address);

}  // namespace tarvik::data
