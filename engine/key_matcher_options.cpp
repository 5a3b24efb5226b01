/*
 * Carries a search method entry's attributes over to the scanner's options unchanged; the folding
 * flags are copied for non-Japanese text too, because WidthFolding and KanaFolding apply that
 * condition when asked.
 */
#include "engine/key_matcher_options.h"

#include "engine/search_method.h"

KeyMatchOptions MatchOptionsFrom(const CMethodAttributes& attributes) {
    KeyMatchOptions options;
    options.japanese = attributes.IsJapanese();
    options.ignoreCase = attributes.ignoreCase;
    options.foldWidths = attributes.ignoreWidth;
    options.foldKana = attributes.katakanaVariants;
    options.ignoreSpaces = attributes.ignoreSpaces;
    options.ignoreLineBreaks = attributes.ignoreLineBreaks;
    options.wordSearch = attributes.wordSearch;
    // The options hold their own copy of these characters.
    options.otherChars = std::string(attributes.otherChars.View());
    return options;
}
