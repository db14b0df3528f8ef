#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TemporaryPostgres.h"

struct ServerConfig;

// The attribution stores that the server tests run against, one test per store.
enum class StoreKind { Sqlite, Postgres };

// "Sqlite" or "Postgres", for the names of parameterized tests.
std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info);
// Why tests of `kind` cannot run on this machine (for GTEST_SKIP); empty when they can.
std::string MissingStore(StoreKind kind);
// Points `config` at a fresh, empty store of `kind`: SQLite in its data folder, or a new
// database of the test process's temporary PostgreSQL.
void UseStore(StoreKind kind, ServerConfig& config);
// The test process's one temporary PostgreSQL, started on first use and stopped at exit.
TemporaryPostgres& SharedPostgres();
