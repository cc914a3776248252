#pragma once

// Tables of the day end that belong to the suite: the stored Z reports (XRAP) and the
// stock vouchers the Z report posts the consumed products to (DEPOFIS/DEPOFISISL, or
// TUKETIMFIS/TUKETIMFISISL). They join the schema registry here when the registry
// does not hold them yet, so that a database created by the terminal has them.

namespace zadu {

class Gateway;
class SchemaRegistry;

// Adds the tables to the registry (only those it lacks). Safe to call repeatedly.
void registerDayEndTables(SchemaRegistry &r);
void registerDayEndTables();

// Registers the tables and creates those the database lacks. False when a statement
// failed (reported through the gateway).
bool ensureDayEndTables(Gateway &g);

} // namespace zadu
