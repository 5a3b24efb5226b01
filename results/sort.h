// Sorting the result list. Sorting never moves entries: it writes a rank
// (0, 1, 2, ... in display order) into m_nRankOrPos of path and file
// entries, and the display then enumerates by rank (PathAt, FileInPath,
// FileAt). Line entries keep their byte offsets and stay under their file.
//
// In the tree and by-path display types the files are ranked within each
// path and the paths themselves by name, ascending, whatever the key and
// direction; in the list and by-file types all files are ranked together.
//
// The ranks are exactly those of a selection sort that, for each rank,
// scans the unranked candidates in store order and replaces the best by a
// later candidate b whenever CompareFiles(best, b) > 0: equal names,
// extensions or sizes keep store order; equal dates come in reverse store
// order (an equal date always replaces the best). A stable sort with the
// same tie rules computes them here.
//
// Every function tests the Esc hook between steps; when it reports the key
// held, the sort stops and returns 0, leaving the ranks written so far.
#pragma once

#include <cstdint>
#include <functional>

class CListEntryArray;

// True when the user holds the Esc key down at the moment of the test.
using EscTest = std::function<bool()>;

// The command action for key 0 (store order) to 5 (count): the same key
// again inverts the direction, another key sorts ascending. `pathsShown`
// is the display type's fDir. Returns 0 when stopped by Esc; the sort
// state is then back to none. An empty array or a key outside 0 to 5
// changes nothing.
int SortBy(CListEntryArray& entries, int key, bool pathsShown, const EscTest& esc);

// Ranks the paths by name (unless every path already holds a valid rank)
// and, with `withFiles`, the files of every path.
int SortTree(CListEntryArray& entries, bool withFiles, const EscTest& esc);
// Ranks the files between path entry p and the next path.
int SortFilesInPath(CListEntryArray& entries, int p, const EscTest& esc);
// Ranks all files of the array together (paths become unranked).
int SortFiles(CListEntryArray& entries, const EscTest& esc);
