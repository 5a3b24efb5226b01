// The desktop program's search condition (CFindCondition, which the search
// dialog edits) as a search request, and what a confirmed search of it
// leaves in the condition: the stored choices and the histories.
#pragma once

#include "search/search_request.h"

class CFindCondition;
struct CFileKindFlags;

// The condition's texts and flags, its chosen method, its date choice and
// `kinds`; the narrowing pseudo-area asks for the narrowing search.
CSearchRequest SearchRequestFrom(const CFindCondition& condition, const CFileKindFlags& kinds);

// After `search`, confirmed from SearchRequestFrom(condition, ...): the
// chosen method becomes the selected one, the condition keeps the file
// types and area as confirmed, and the histories are pushed.
void KeepConfirmedChoices(CFindCondition& condition, const CConfirmedSearch& search);
