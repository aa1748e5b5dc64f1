#pragma once
// Process-wide settings of the in-house user interface.
#include <QString>

// The schema prefix for in-house table names ("OSYS." in the client).
extern QString CDefTableOwner;
// Set by the parameter tool: the in-house windows then leave out what only
// the healthcare client needs.
extern bool bAppIsXEQorQor;
