/*
 * Gives the interface's shared settings their start values, prefix unset, flag off.
 */
#include "UiGlobals.h"

QString CDefTableOwner;
bool bAppIsXEQorQor = false;
