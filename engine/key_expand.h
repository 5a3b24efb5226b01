// Keyword entry expansion: [[name]] (the block-open metacharacter twice, the
// entry name, the block-close metacharacter twice) is replaced by the entry's
// content, expanded in turn, inside the open- and close-group metacharacters:
// with an entry Printers = "canon || epson", "[[Printers]] && laser" becomes
// "(canon || epson) && laser".
#pragma once

#include <functional>
#include <string>
#include <string_view>

class CKeywordRegistry;
class CMetaCharTable;

// Finds an entry by its exact name: sets its content and its position in the
// registry and returns true, or returns false when there is none.
using KeyEntryLookup = std::function<bool(std::string_view name, std::string& content, int& position)>;

// Returns the text with every entry reference replaced. Throws
// CMacroException for a name that is not found, an entry with empty
// content, or an entry that refers back to itself through the references
// being expanded. A reference with no closing pair is kept as written. The
// pairs are found byte by byte, so names may hold spaces.
std::string ExpandEntries(std::string_view text, const CMetaCharTable& meta, const KeyEntryLookup& lookup);

// The same over the keyword entry registry; with no registry every
// reference fails.
std::string ExpandEntries(std::string_view text, const CMetaCharTable& meta, const CKeywordRegistry* registry);
