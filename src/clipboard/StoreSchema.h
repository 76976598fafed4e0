#pragma once

#include <QStringList>

namespace vantor {

class Database;

// The schema of "history.sqlite": which migrations exist and how they are applied.
// Applied migrations are recorded by identifier in the table "vantor_migrations".
namespace StoreSchema {

// Identifiers of every migration this program knows, in the order they run.
QStringList knownMigrations();

// Throws StoreError unless `database` is empty or a history database that this program can
// bring up to date: not a SQLite file, another program's database, or one that records a
// migration of a newer Vantor. Only reads.
void checkUsable(Database& database);

// For reading without changing anything: throws StoreError unless `database` is empty or
// a history database with exactly the migrations this program knows. False when it is empty
// (a history not yet set up holds no clips). Only reads.
bool checkCurrent(Database& database);

// Runs the migrations not yet recorded, each in its own transaction. A failing migration
// throws and leaves the file at the last one completed.
void migrate(Database& database);

} // namespace StoreSchema

} // namespace vantor
