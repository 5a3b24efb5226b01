// The result list marks the hits of the search its results came from:
// after a search is prepared, and after a tag file is read (its keyword
// with the current expression flag and method, as the search dialog would
// search it again).
#pragma once

class CConfirmedSearch;
class CFindList;
class CProgramSettings;

void GiveListHitFinder(CFindList& list, const CConfirmedSearch& search);
void GiveListHitFinder(CFindList& list, const CProgramSettings& settings);
