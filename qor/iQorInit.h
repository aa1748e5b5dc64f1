#pragma once
// The program's init unit: registrations with the in-house services that must
// happen before anything else runs.
void QorUnitInitialization();
