#pragma once
// A test database with the schema, connected as the global context's
// provider, so the dialog, the finders and the reports read it.
#include "TestDatabases.h"

class TReportsDbTest : public TEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void SetSystemParam(int number, const QString& key, const QString& value);
};
