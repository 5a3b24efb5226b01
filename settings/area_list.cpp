/*
 * Stateless helpers that work out the narrowing state, cut a path down to its folder and put a
 * chosen area into the list.
 */
#include "settings/area_list.h"

#include <algorithm>

NarrowState NarrowStateFor(bool resultsPresent, bool areaIsPseudo) {
    if (!resultsPresent) return NarrowState::kUnavailable;
    return areaIsPseudo ? NarrowState::kOn : NarrowState::kOff;
}

std::string AreaFolderOf(std::string_view path, bool isDirectory) {
    std::string folder(path);
    if (!isDirectory) {
        const std::size_t slash = folder.rfind('/');
        if (slash == std::string::npos) return {};
        // Keeps the slash: "/data/a.txt" gives "/data/", while a bare "a.txt" has already returned
        // empty.
        folder.erase(slash + 1);
    }
    if (folder.empty()) return {};
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::size_t PushAreaItem(std::vector<CDString>& items, const CDString& chosen, const CDString& pseudo) {
    // A pseudo-area not yet listed falls through and is inserted like a folder.
    if (chosen == pseudo) {
        const auto held = std::find(items.begin(), items.end(), pseudo);
        if (held != items.end()) return static_cast<std::size_t>(held - items.begin());
    }
    items.insert(items.begin(), chosen);
    if (items.size() > kAreaListItems) items.resize(kAreaListItems);
    return 0;
}
