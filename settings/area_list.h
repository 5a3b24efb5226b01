// The area list of the search dialog and what the path dialog hands back
// to it: the narrowing state the path dialog is given, the folder a
// confirmed path names, and how a chosen area joins the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/dstring.h"

// Whether the path dialog offers the narrowing search over the results.
enum class NarrowState {
    kUnavailable = -1,  // the result list is empty
    kOff = 0,
    kOn = 1,  // the current area is the narrowing pseudo-area
};

NarrowState NarrowStateFor(bool resultsPresent, bool areaIsPseudo);

// The area a confirmed path gives: a folder itself, a file its folder;
// always ending with '/'. Empty when the path has no folder part.
std::string AreaFolderOf(std::string_view path, bool isDirectory);

// The area list holds at most this many items.
inline constexpr std::size_t kAreaListItems = 21;

// Puts `chosen` at the top of the area items and returns the index to
// select. A folder is inserted as a new first item (the list then drops
// its last item beyond kAreaListItems). The narrowing pseudo-area
// `pseudo` is listed once: when the list already holds it, that item is
// selected and nothing is inserted.
std::size_t PushAreaItem(std::vector<CDString>& items, const CDString& chosen, const CDString& pseudo);
