/*
 * Keeps the directory record and completes it on the first FindData after a SetFindData that left
 * it undescribed.
 */
#include "results/list_file_context.h"

#include "fileaccess/finder.h"

void CListFileContext::SetFindData(const CDFindData& data, bool described) {
    m_findData = data;
    m_describePending = !described;
}

const CDFindData& CListFileContext::FindData() const {
    if (m_describePending) {
        m_describePending = false;
        CDFinder::Describe(path, m_findData);
    }
    return m_findData;
}
