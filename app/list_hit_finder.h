// The result list marks the hits of the search condition its results
// came from: after a search is prepared and after a tag file is read.
#pragma once

class CFindList;
class CProgramSettings;

void GiveListHitFinder(CFindList& list, CProgramSettings& settings);
