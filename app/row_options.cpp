/*
 * Gathers the live display settings and the condition's no-keyword flag into one value; a flag
 * counts as on when it is nonzero.
 */
#include "app/row_options.h"

#include "settings/find_condition.h"
#include "settings/options.h"

CRowOptions RowOptionsFrom(const COptions& options, const CFindCondition& condition) {
    CRowOptions rows;
    rows.showPaths = options.fDir != 0;
    rows.showFiles = options.fFile != 0;
    rows.optDispNum = options.OptDispNum;
    rows.dispDoc = options.fDispDoc != 0;
    rows.noKeyword = condition.m_fNoKeyword != 0;
    return rows;
}
