// The expression calculator behind computed label fields: the designer tests
// a compute expression with it, the print engine evaluates one per computed
// object after putting the referenced objects' texts in place.
#pragma once

#include "platform/export.h"

extern "C" {
// Evaluates expression (a zero-ended single-byte text of at most 199
// characters) into *result. Returns 1 with the value stored; 0 for an empty
// or too long text, a syntax error, a division by zero, an operator that is
// read but not evaluated (^ < > ! |) or a value out of the double range.
// *result is set to 0 before anything else.
WMS_EXPORT int TextCal(const char* expression, double* result);
}
