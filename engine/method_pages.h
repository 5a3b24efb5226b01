// The two option pages of the search method dialog: which page an entry
// opens on, which of the attribute flags each page shows, and how a page's
// values go back into the entry's attribute string. A flag a page does not
// show keeps the value it had.
#pragma once

#include <string_view>

#include "engine/search_method.h"

enum class EMethodPage {
    kJapanese = 215,  // "和文"
    kEnglish = 216,   // "英文"
};

// English for an attribute string that is not empty and does not begin
// with '1', else Japanese.
EMethodPage MethodPageFor(std::string_view attributes);

// Whether `page` shows the check box of `flag`. Both show ignore case,
// word search, spaces and line breaks; only the Japanese page ignore
// width and katakana variants (kana folding), only the English page
// non-breaking; neither tabs.
bool MethodPageShows(EMethodPage page, bool CMethodAttributes::*flag);

// Takes the page's text type, the flags it shows and the other
// characters from `pageValues` into `record` and returns the attribute
// string of the result.
CDString StoreMethodPage(EMethodPage page, const CMethodAttributes& pageValues, CMethodAttributes& record);
