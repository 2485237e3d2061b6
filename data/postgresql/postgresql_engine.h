// The engine for many stations: a server's base over its C library, which is seen by this folder alone.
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
//   postgresql://ana@servidor,respaldo:5433/tienda
// otherwise as OpenBase(). The base must be there; its tables are made by PrepareSchema(). Of several hosts
// the one that takes writes is meant, unless target_session_attrs says otherwise.
//
// Throws Error for an address that can't be understood, and for a server or a base that does not open; no
// text that is thrown or shown holds a password, nor a piece of one in an address that is badly written.
//
// Every wait paints: Waiting().turn is called about each ten milliseconds once a wait lasts more than a
// moment. If it says that the process is to end, the statement is stopped, and throws Error (kSlow).
//
// What happens in each failure:
//   - Another station holds a row: a statement waits for it as long as the act's patience, five seconds in
//     all, and then throws kBusy; each later statement of the act is sent without waiting. A deadlock
//     throws kBusy too. Nothing was carried out; a unit of work has to be begun again.
//   - The session was lost between two statements, which is checked before each: it is replaced within what
//     the patience has left, and nobody notices. If that takes longer: kAway, nothing was carried out; later
//     statements of the act try for a tenth of a second each.
//   - It was lost while a statement was on its way: a SELECT, and the first statement of a unit, are sent
//     once more. Anything else throws kLost: nobody knows whether it was carried out.
//   - It was lost in the middle of a unit, or at its COMMIT: kLost. The unit is over; what follows in it
//     throws kLost as well. Only after a COMMIT on its way may the unit have been carried out.
//   - A server that has become a standby, where writes were taken before or others are named: as a lost
//     session, and another one is looked for (25006; kAway).
//   - A server that answers nothing: what a screen sends, and what the host runs on a connection that
//     somebody watches (Waiting().turn), has 30 seconds for its answer, a SELECT inside a Fence the fence's
//     limit, a SELECT of the host's outside a unit 120. Then it is cancelled, and if that is not answered
//     either the session is left: kSlow if nothing was carried out, kLost if nobody knows. "exec" of a
//     procedure, Define(), what a routine sends, and a connection that nobody watches have no limit.
//   - A kept statement that no longer fits the table as another station has changed it is prepared again; in
//     the middle of a unit it throws kBusy: begun again, the unit holds.
//
// Begin() sends nothing: it goes out with the unit's first statement. Changes() on a connection that has lost
// its session tries to make one, a tenth of a second each second, so that its life (Live) is seen by others.
// Live() can't be had inside a unit.
std::unique_ptr<Base> OpenPostgresql(std::string_view address);

}  // namespace tarvik::data
