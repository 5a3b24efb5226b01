// Compiling the search dialog's keyword into the program's keyword
// expression, telling the user why when it is not a valid expression.
#pragma once

#include "text/dstring.h"

class CKeyExpression;
class CKeywordRegistry;
class CMetaCharTable;
class QWidget;

// On failure the compiler's message (613 syntax error, 656 entry that
// cannot be expanded) is shown in an information box over `parent`, with
// the word or text that failed below it.
bool CompileKeywordOrTell(CKeyExpression& expression, const CDString& keyword, const CMetaCharTable& meta,
                          const CKeywordRegistry& registry, QWidget* parent);
