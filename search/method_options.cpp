/*
 * Translates a search method's attributes into the key matcher's options, field by field.
 */
#include "search/method_options.h"

KeyMatchOptions MatchOptionsFor(const CMethodAttributes& method) {
    KeyMatchOptions options;
    options.japanese = method.IsJapanese();
    options.ignoreCase = method.ignoreCase;
    // Both must hold: ignoreWidth set on a method that is not Japanese still gives false.
    options.foldWidths = method.IsJapanese() && method.ignoreWidth;
    options.ignoreSpaces = method.ignoreSpaces;
    options.ignoreLineBreaks = method.ignoreLineBreaks;
    options.wordSearch = method.wordSearch;
    options.otherChars = method.otherChars.ToStdString();
    return options;
}
