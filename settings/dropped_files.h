// Files dropped on the main window become a search condition: the names
// of the dropped files are the file type (joined by ';', each name as it
// is: the file system tells names apart by case), the folder of the last
// item dropped is the area. A dropped folder stands for all its files: it
// adds "*.*" to the type and is itself the area.
#pragma once

#include <vector>

#include "text/dstring.h"

struct DroppedItem {
    CDString path;  // absolute, CP932
    bool isDirectory = false;
};

struct DropCondition {
    CDString type;  // empty when nothing was dropped
    CDString area;  // ends with '/'; empty when nothing was dropped
};

DropCondition ConditionFromDrop(const std::vector<DroppedItem>& items);

class CFindCondition;

// Puts a drop's condition into the search condition as the search dialog
// will show it: the type text, and the area on top of the area history.
void ApplyDrop(CFindCondition& condition, const DropCondition& drop);
