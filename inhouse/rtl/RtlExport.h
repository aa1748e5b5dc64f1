// Symbol visibility of the in-house run-time library (libInhouseRtl.so).
#pragma once

#define INHOUSE_RTL_API __attribute__((visibility("default")))
