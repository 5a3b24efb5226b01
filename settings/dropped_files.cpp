/*
 * Builds a type list and an area from dropped items, then writes them into the search condition.
 */
#include "settings/dropped_files.h"

#include <string>

#include "settings/area_list.h"
#include "settings/find_condition.h"

DropCondition ConditionFromDrop(const std::vector<DroppedItem>& items) {
    DropCondition drop;
    std::string type;
    for (const DroppedItem& item : items) {
        const std::string_view path = item.path.View();
        // Dropping "/a/x.c" and then the folder "/b" gives the type "x.c;*.*" and the area "/b/",
        // as each item overwrites the area.
        std::string name = "*.*";
        if (!item.isDirectory) {
            const std::size_t slash = path.rfind('/');
            name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
        }
        if (!type.empty()) type += ';';
        type += name;
        drop.area = CDString(std::string_view(AreaFolderOf(path, item.isDirectory)));
    }
    drop.type = CDString(std::string_view(type));
    return drop;
}

void ApplyDrop(CFindCondition& condition, const DropCondition& drop) {
    condition.m_strType = drop.type;
    // The type is replaced in any case, but without a new area the old one stays.
    if (!drop.area.IsEmpty()) {
        condition.m_histArea.Push(drop.area);
        condition.m_strArea = drop.area;
    }
}
