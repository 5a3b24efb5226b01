/*
 * Copies the stored search condition into a plain request before a search, and hands the confirmed
 * type list, area and keyword choice back to it afterwards.
 */
#include "search/condition_request.h"

#include "fileaccess/file_kind_flags.h"
#include "settings/find_condition.h"

CSearchRequest SearchRequestFrom(const CFindCondition& condition, const CFileKindFlags& kinds) {
    CSearchRequest request;
    request.keyword = condition.m_strKeyword;
    request.expression = condition.fMetaChars != 0;
    request.method = condition.m_methodEnt.AttributesOf(condition.m_iMethod);
    request.types = condition.m_strType;
    request.narrowing = condition.IsPseudoArea(condition.m_strArea);
    // The pseudo-area is a marker and not a folder, so the request carries it as the narrowing
    // flag with an empty area.
    request.area = request.narrowing ? CDString() : condition.m_strArea;
    request.subDirs = condition.fSubDir != 0;
    request.archives = condition.fArc != 0;
    request.kindMask = kinds.GetKindMask();
    request.dateFrom = condition.m_dates.GetDateFrom();
    request.dateTo = condition.m_dates.GetDateTo();
    return request;
}

void KeepConfirmedChoices(CFindCondition& condition, const CConfirmedSearch& search) {
    const CFindRunCondition& confirmed = search.Plan().condition;
    condition.TakeConfirmed(confirmed.m_typeList, confirmed.m_area, confirmed.NoKeyword());
}
