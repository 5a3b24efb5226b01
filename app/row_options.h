// The display settings the row enumeration reads, taken from the live
// settings and the search condition of the results shown.
#pragma once

#include "results/row_view.h"

class COptions;
class CFindCondition;

CRowOptions RowOptionsFrom(const COptions& options, const CFindCondition& condition);
