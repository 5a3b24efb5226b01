// The scanner's matching options from a search method entry's attributes:
// Japanese text when the text type is '1'; ignore case, spaces, line
// breaks, word search and the further characters from the record; width
// folding only with Japanese text.
#pragma once

#include "engine/key_matcher_options.h"
#include "engine/search_method.h"

KeyMatchOptions MatchOptionsFor(const CMethodAttributes& method);
